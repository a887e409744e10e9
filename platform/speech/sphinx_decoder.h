#pragma once
// One pocketsphinx recogniser on one frequency warp, listening for a stretch of a page's words
// in order. Each word of the grammar is its own dictionary entry named by its place on the page,
// so what the recogniser heard names the place, not just the word (a page says "the" often).

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/speech/sphinx_library.h"

namespace plat::speech {

// The recogniser's frames: 100 a second.
inline constexpr double kFrameMs = 10;

struct GrammarWord {
  int position;                         // on the page
  std::vector<std::string> phones;      // each way of saying it; none: it can only be skipped
};

// The words in reading order, with how likely each way through them is.
struct Grammar {
  std::vector<GrammarWord> words;
  double skip = 0.02;    // a word passed over
  double repeat = 0.02;  // a word said a second time
  double stop = 0;       // the reading ends after any word (0: only after the last)
  double weight = 1;     // how much skips and repeats count against the sound: their logs are multiplied by it
};

struct HeardWord {
  int position;
  int firstFrame, lastFrame;  // inclusive
  int acousticScore;          // the recogniser's, over the word's frames (log, negative)
};

struct Hearing {
  std::vector<HeardWord> words;  // in time order
  int score = 0;                 // the whole path's
  int frames = 0;
};

class SphinxDecoder {
 public:
  // warp scales the recording's frequencies as the model hears them (1: as they are; below 1 for
  // a voice higher than the model's adults); beam is the recogniser's.
  SphinxDecoder(const SphinxLibrary& sphinx, const std::string& acousticModel, double warp, double beam);
  ~SphinxDecoder();
  SphinxDecoder(const SphinxDecoder&) = delete;
  SphinxDecoder& operator=(const SphinxDecoder&) = delete;

  bool ready() const { return ps_ != nullptr; }
  // Listens for the grammar's words in the samples (mono 16 kHz); nothing when no way through
  // the grammar fits, or cancel turned true. A decoder listens once: another listening would
  // number its frames on from this one's.
  std::optional<Hearing> listen(const Grammar& grammar, std::span<const int16_t> samples,
                                const std::atomic<bool>* cancel);

 private:
  bool addWord(const std::string& name, const std::vector<std::string>& phones);
  bool useGrammar(const Grammar& grammar);

  const SphinxLibrary& sphinx_;
  ps_decoder_t* ps_ = nullptr;
  bool listened_ = false;
};

}  // namespace plat::speech
