#pragma once
// A page's narration: Festival's speech fitted to the page's length with the HTS speed and
// the pauses, set to the book's loudness, and the time of every record taken from the
// synthesizer's own utterance.

#include <vector>

#include "tools/storygen/page_rules.h"
#include "tools/storygen/speech.h"
#include "tools/storygen/story.h"

namespace storygen {

inline constexpr double kNarrationLoudness = -18;  // LUFS, every page alike

struct Narration {
  std::vector<float> samples;  // mono at the mixer's rate, -1..1, starting where the timings start
  std::vector<TimedRecord> records;
  double rate = 1;             // the HTS speed chosen for the page
  double sentencePauseMs = 0;  // the pause after a sentence, as fitted
  double loudness = 0;         // LUFS, as measured on samples
  float peak = 0;
};

// Speaks a checked page with the voice, choosing the speed and the pauses so that the last
// record's `out` lands on lengthMs. Throws std::runtime_error naming the record if the
// synthesizer's words do not match the page's, or the page would clip at the book's loudness.
Narration narratePage(const StoryPage& page, const Voice& voice, double lengthMs);

}  // namespace storygen
