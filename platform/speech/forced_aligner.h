#pragma once
// Forced alignment: when each word of a known text is said in a recording of it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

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

// One entry per word asked for; nothing where the word was not heard (skipped, or unknown).
struct Alignment {
  std::vector<std::optional<WordSpan>> words;
  double heardShare;  // share of the words that were heard, 0..1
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
  // skipped or said twice; silence may fall anywhere. Fails (ENODATA) when no path through the
  // words fits, ECANCELED when cancel turns true while it listens, and as ready() does.
  Result<Alignment> align(std::span<const int16_t> samples, const std::vector<std::string>& words,
                          const std::atomic<bool>* cancel = nullptr);

 private:
  class Decoder;
  Failure notReady() const;
  SpeechModel model_;
  std::unordered_map<std::string, std::string> extra_;  // the extra dictionary's entries
};

}  // namespace plat::speech
