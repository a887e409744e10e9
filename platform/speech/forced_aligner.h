#pragma once
// Forced alignment: when each word of a known text is said in a recording of it.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/speech/pronunciations.h"
#include "platform/system/result.h"

namespace plat::speech {

// Where the recogniser's acoustic model and pronunciations are.
struct SpeechModel {
  std::string acousticModel;     // folder of the acoustic model
  std::string dictionary;        // the main pronunciation dictionary
  std::string extraDictionary;   // words the main one lacks, same format; may be empty
};

// The en-us model and dictionary as Debian installs them.
SpeechModel systemSpeechModel(std::string extraDictionary);

// Where one word was heard, in ms from the start of the recording.
struct WordSpan {
  double startMs;
  double endMs;
};

// One entry per word asked for; nothing where the word was not heard (skipped, unknown, or not
// read: a reading may stop before the text's end).
struct Alignment {
  std::vector<std::optional<WordSpan>> words;
  size_t wordsRead = 0;   // up to the last word heard; all of them when the recording goes on speaking after it
  double heardShare = 0;  // share of the words read that were heard, 0..1
  double lengthMs = 0;    // the recording's
  std::vector<WordSpan> sounded;  // the stretches of the recording that hold sound, in order
  double warp = 1;        // the frequency warp it was heard best on
};

// Sample rate the aligner listens at.
inline constexpr int kAlignRate = 16000;

class ForcedAligner {
 public:
  // Reads the extra pronunciations; the model is loaded for each alignment.
  explicit ForcedAligner(const SpeechModel& model);
  ~ForcedAligner();
  ForcedAligner(const ForcedAligner&) = delete;
  ForcedAligner& operator=(const ForcedAligner&) = delete;

  // Whether the model loads; when it does not, why (pocketsphinx missing, the model not found).
  Result<> ready() const;
  // Aligns lower-case words, in reading order, against mono 16 kHz samples. Words may be
  // skipped or said twice, the reading may stop before the end, silence may fall anywhere.
  // Fails (ENODATA) when no path through the words fits, ECANCELED when cancel turns true while
  // it listens, and as ready() does.
  Result<Alignment> align(std::span<const int16_t> samples, const std::vector<std::string>& words,
                          const std::atomic<bool>* cancel = nullptr);

 private:
  SpeechModel model_;
  Pronunciations pronunciations_;
};

}  // namespace plat::speech
