#pragma once
// Speech from Festival's HTS voice, run as a command with a Scheme script: the samples
// and, for every token of the text, where its words begin and end in them.

#include <cstdint>
#include <string>
#include <vector>

namespace storygen {

inline constexpr int kSpeechRate = 32000;  // the HTS voice's output rate in samples per second

struct Voice {
  std::string name = "cmu_us_slt_arctic_hts";  // a Festival voice, selected as (voice_NAME)
  double rate = 1.0;                             // the HTS engine's speed (-r): below 1 is slower
};

// One word as the utterance holds it, in seconds of the synthesized audio.
struct SpokenWord {
  double start;  // start of the word's first segment, after any pause before it
  double end;    // end of its last segment
};

// The words Festival made of one whitespace-separated token of the text (none for a bare
// punctuation mark, several for "Cluck-cluck" or a number).
struct SpokenToken {
  std::vector<SpokenWord> words;
};

struct Speech {
  std::vector<std::int16_t> samples;  // mono at kSpeechRate
  std::vector<SpokenToken> tokens;    // in the order of the text
};

// Synthesizes plain ASCII text. Throws std::runtime_error if Festival cannot be run,
// has no such voice, or its output cannot be read.
Speech speak(const std::string& text, const Voice& voice);

}  // namespace storygen
