#pragma once
// A page's narration: synthesized speech tuned to the page's length, and the
// time of every record taken from the synthesizer's own word events.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/storygen/page_rules.h"
#include "tools/storygen/speech.h"
#include "tools/storygen/story.h"

namespace storygen {

struct Narration {
  std::vector<std::int16_t> samples;  // mono at kSpeechRate, starting where the timings start
  std::vector<TimedRecord> records;
  int wordsPerMinute = 0;             // the speech rate chosen for the page
};

// True when a record's text holds something the narrator says (a letter or digit).
bool holdsWord(const std::string& name);

// Speaks a checked page with the voice, choosing the rate and the pauses so that the
// last record's `out` lands on lengthMs. Throws std::runtime_error naming the page
// if a record gets no word from the synthesizer.
Narration narratePage(const StoryPage& page, const Voice& voice, double lengthMs);

}  // namespace storygen
