#include "platform/speech/forced_aligner.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/speech/sphinx_library.h"

namespace plat::speech {
namespace {

constexpr double kFrameMs = 10;  // the recogniser's 100 frames a second
// Probabilities of the grammar's arcs: reading on is usual, a skipped word or a word said
// twice rare enough that the decoder takes them only where the sound asks for it.
constexpr double kSayWord = 0.90;
constexpr double kSkipWord = 0.02;
constexpr double kRepeatWord = 0.02;
// The adult model hears an adult as it is; a child's formants stand well above an adult's, so a
// second listening on a warped frequency scale takes over when the first hears too little.
constexpr const char* kAdultScale = "1.0";
constexpr const char* kChildScale = "1.35";
constexpr double kEnoughHeard = 0.9;

std::unordered_map<std::string, std::string> readDictionary(const std::string& path) {
  std::unordered_map<std::string, std::string> entries;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    std::istringstream fields(line);
    std::string word, phone, phones;
    if (!(fields >> word)) continue;
    while (fields >> phone) phones += (phones.empty() ? "" : " ") + phone;
    if (!phones.empty()) entries.emplace(word, phones);
  }
  return entries;
}

// "word(2)", an alternative pronunciation, is the word itself.
std::string baseWord(std::string said) {
  if (auto paren = said.find('('); paren != std::string::npos && paren > 0) said.resize(paren);
  return said;
}

}  // namespace

SpeechModel systemSpeechModel(std::string extraDictionary) {
  const std::string root = "/usr/share/pocketsphinx/model/en-us/";
  return {root + "en-us", root + "cmudict-en-us.dict", std::move(extraDictionary)};
}

// One recogniser listening on one frequency scale.
class ForcedAligner::Decoder {
 public:
  Decoder(const SpeechModel& model, const char* scale, const std::unordered_map<std::string, std::string>& extra)
      : sphinx_(sphinxLibrary().valueOr(nullptr)), extra_(extra) {
    if (!sphinx_) return;
    // A wide beam keeps hard-to-hear readings on the path; VAD stays off, as it shifts word
    // times across the blocks the samples come in.
    cmd_ln_t* config =
        sphinx_->cmdLnInit(nullptr, sphinx_->args(), TRUE, "-hmm", model.acousticModel.c_str(), "-dict", model.dictionary.c_str(),
                    "-logfn", "/dev/null", "-beam", "1e-60", "-wbeam", "1e-40", "-samprate", "16000",
                    "-remove_silence", "no", "-warp_type", "inverse_linear", "-warp_params", scale, nullptr);
    if (!config) return;
    ps_ = sphinx_->init(config);
    sphinx_->cmdLnFree(config);
  }
  ~Decoder() {
    if (ps_) sphinx_->free(ps_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  bool ready() const { return ps_ != nullptr; }
  // Nothing when the model did not load, the grammar does not fit or a cancel came.
  std::optional<Alignment> align(std::span<const int16_t> samples, const std::vector<std::string>& words,
                                 const std::atomic<bool>* cancel);

 private:
  // A word the decoder can say: in its dictionary, or added from the extra entries.
  bool knows(const std::string& word) {
    char* phones = sphinx_->lookupWord(ps_, word.c_str());
    if (phones) {
      sphinx_->ckdFree(phones);
      return true;
    }
    auto it = extra_.find(word);
    return it != extra_.end() && sphinx_->addWord(ps_, word.c_str(), it->second.c_str(), 1) >= 0;
  }
  bool useGrammar(const std::vector<std::string>& words);
  bool listen(std::span<const int16_t> samples, const std::atomic<bool>* cancel);

  const SphinxLibrary* sphinx_;
  ps_decoder_t* ps_ = nullptr;
  const std::unordered_map<std::string, std::string>& extra_;
};

bool ForcedAligner::Decoder::useGrammar(const std::vector<std::string>& words) {
  logmath_t* lmath = sphinx_->logmath(ps_);
  const int n = static_cast<int>(words.size());
  // State i sits before word i; state n after the last word.
  fsg_model_t* fsg = sphinx_->fsgInit("page", lmath, 1.0f, n + 1);
  fsg->start_state = 0;
  fsg->final_state = n;
  for (int i = 0; i < n; ++i) {
    sphinx_->fsgNullTransAdd(fsg, i, i + 1, sphinx_->logmathLog(lmath, kSkipWord));
    if (!knows(words[i])) continue;
    const int wid = sphinx_->fsgWordAdd(fsg, words[i].c_str());
    sphinx_->fsgTransAdd(fsg, i, i + 1, sphinx_->logmathLog(lmath, kSayWord), wid);
    sphinx_->fsgTransAdd(fsg, i + 1, i + 1, sphinx_->logmathLog(lmath, kRepeatWord), wid);
  }
  const bool set = sphinx_->setFsg(ps_, "page", fsg) == 0 && sphinx_->setSearch(ps_, "page") == 0;
  sphinx_->fsgFree(fsg);
  return set;
}

bool ForcedAligner::Decoder::listen(std::span<const int16_t> samples, const std::atomic<bool>* cancel) {
  if (sphinx_->startUtt(ps_) < 0) return false;
  // A second at a time, so a cancel is seen within one block's decoding.
  for (size_t at = 0; at < samples.size(); at += kAlignRate) {
    if (cancel && cancel->load()) {
      sphinx_->endUtt(ps_);
      return false;
    }
    const size_t count = std::min<size_t>(kAlignRate, samples.size() - at);
    sphinx_->processRaw(ps_, samples.data() + at, count, FALSE, FALSE);
  }
  sphinx_->endUtt(ps_);
  int32 score = 0;
  return sphinx_->hyp(ps_, &score) != nullptr;
}

std::optional<Alignment> ForcedAligner::Decoder::align(std::span<const int16_t> samples,
                                                       const std::vector<std::string>& words,
                                                       const std::atomic<bool>* cancel) {
  if (!ready() || !useGrammar(words) || !listen(samples, cancel)) return std::nullopt;
  // The best path names words, not positions: walk it along the text, taking each heard word
  // at the first position at or after the last one that says it. A word said twice keeps its
  // first saying's start and its last saying's end.
  const int n = static_cast<int>(words.size());
  Alignment result{std::vector<std::optional<WordSpan>>(words.size()), 0};
  int at = 0;
  for (ps_seg_t* seg = sphinx_->segIter(ps_); seg; seg = sphinx_->segNext(seg)) {
    const std::string said = baseWord(sphinx_->segWord(seg));
    int first = 0, last = 0;
    sphinx_->segFrames(seg, &first, &last);
    const WordSpan span{first * kFrameMs, (last + 1) * kFrameMs};
    const bool sayingAgain = at > 0 && words[at - 1] == said && result.words[at - 1] && (at >= n || words[at] != said);
    if (sayingAgain) {
      result.words[at - 1]->endMs = span.endMs;
      continue;
    }
    int i = at;
    while (i < n && words[i] != said) ++i;
    if (i == n) continue;  // a filler or silence
    result.words[i] = span;
    at = i + 1;
  }
  const auto heard = std::count_if(result.words.begin(), result.words.end(), [](const auto& w) { return w.has_value(); });
  result.heardShare = static_cast<double>(heard) / n;
  return result;
}

ForcedAligner::ForcedAligner(const SpeechModel& model)
    : model_(model), extra_(model.extraDictionary.empty() ? decltype(extra_){} : readDictionary(model.extraDictionary)) {}

ForcedAligner::~ForcedAligner() = default;

// Why a decoder is not ready.
Failure ForcedAligner::notReady() const {
  if (const Result<const SphinxLibrary*>& lib = sphinxLibrary(); !lib) return lib.failure();
  return {"the speech model does not load from " + model_.acousticModel, ENOENT};
}

Result<> ForcedAligner::ready() const {
  if (Decoder(model_, kAdultScale, extra_).ready()) return {};
  return notReady();
}

Result<Alignment> ForcedAligner::align(std::span<const int16_t> samples, const std::vector<std::string>& words,
                                       const std::atomic<bool>* cancel) {
  if (words.empty()) return Failure{"there are no words to follow", EINVAL};
  if (samples.empty()) return Failure{"the recording holds no sound", ENODATA};
  const Failure cancelled{"no longer wanted", ECANCELED};
  // A fresh decoder for each listening: one that has listened before numbers the frames of the
  // next utterance on from the last, so its word times would drift by the earlier recordings.
  Decoder adult(model_, kAdultScale, extra_);
  if (!adult.ready()) return notReady();
  std::optional<Alignment> best = adult.align(samples, words, cancel);
  if (best && best->heardShare >= kEnoughHeard) return *best;
  if (cancel && cancel->load()) return cancelled;
  std::optional<Alignment> warped = Decoder(model_, kChildScale, extra_).align(samples, words, cancel);
  if (warped && (!best || warped->heardShare > best->heardShare)) best = std::move(warped);
  if (cancel && cancel->load()) return cancelled;
  if (!best) return Failure{"no path through the page's words fits the recording", ENODATA};
  return *best;
}

}  // namespace plat::speech
