#pragma once
// Speech from espeak-ng's built-in voices: the samples and where each word starts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace storygen {

inline constexpr int kSpeechRate = 22050;  // espeak-ng's output rate in samples per second

struct Voice {
  std::string name;  // espeak voice with variant, e.g. "en-gb+f2"
  int wordsPerMinute = 150;
  int pitch = 50;    // 0..100
  int range = 50;    // 0..100
};

// One word the synthesizer reported: its place in the text and in the audio.
struct SpokenWord {
  int charIndex;      // 0-based code point index of the word in the text
  int length;         // in code points
  std::size_t sample; // where the synthesizer says the word begins
};

struct Speech {
  std::vector<std::int16_t> samples;  // mono at kSpeechRate
  std::vector<SpokenWord> words;
};

// Synthesizes UTF-8 text; espeak-ng keeps global state, so call it from one thread per process.
// Throws std::runtime_error if the synthesizer or the voice cannot be set up.
Speech speak(const std::string& text, const Voice& voice);

}  // namespace storygen
