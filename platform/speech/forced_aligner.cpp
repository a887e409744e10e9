#include "platform/speech/forced_aligner.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace plat::speech {
namespace {

constexpr double kFrameMs = 10;  // the recogniser's 100 frames a second
// Probabilities of the grammar's arcs: reading on is usual, a skipped word or a word said
// twice rare enough that the decoder takes them only where the sound asks for it.
constexpr double kSayWord = 0.90;
constexpr double kSkipWord = 0.02;
constexpr double kRepeatWord = 0.02;
constexpr const char* kWarp = "1.35";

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

}  // namespace

SpeechModel systemSpeechModel(std::string extraDictionary) {
  const std::string root = "/usr/share/pocketsphinx/model/en-us/";
  return {root + "en-us", root + "cmudict-en-us.dict", std::move(extraDictionary)};
}

struct ForcedAligner::Decoder {
  ps_decoder_t* ps = nullptr;
  std::unordered_map<std::string, std::string> extra;
  ~Decoder() {
    if (ps) ps_free(ps);
  }
  // A word the decoder can say: in its dictionary, or added from the extra entries.
  bool knows(const std::string& word) {
    char* phones = ps_lookup_word(ps, word.c_str());
    if (phones) {
      ckd_free(phones);
      return true;
    }
    auto it = extra.find(word);
    return it != extra.end() && ps_add_word(ps, word.c_str(), it->second.c_str(), 1) >= 0;
  }
};

ForcedAligner::ForcedAligner(const SpeechModel& model) : decoder_(std::make_unique<Decoder>()) {
  // A wide beam and a warped frequency scale keep a child's voice, whose formants stand well
  // above an adult's, on the path where the adult model alone loses it; adult voices align as well.
  cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acousticModel.c_str(), "-dict",
                                 model.dictionary.c_str(), "-logfn", "/dev/null", "-beam", "1e-60", "-wbeam",
                                 "1e-40", "-samprate", "16000", "-remove_silence", "no", "-warp_type", "inverse_linear", "-warp_params",
                                 kWarp, nullptr);
  if (!config) return;
  decoder_->ps = ps_init(config);
  cmd_ln_free_r(config);
  if (!model.extraDictionary.empty()) decoder_->extra = readDictionary(model.extraDictionary);
}

ForcedAligner::~ForcedAligner() = default;

bool ForcedAligner::ready() const { return decoder_->ps != nullptr; }

std::optional<Alignment> ForcedAligner::align(std::span<const int16_t> samples,
                                              const std::vector<std::string>& words,
                                              const std::atomic<bool>* cancel) {
  if (!ready() || words.empty() || samples.empty()) return std::nullopt;
  ps_decoder_t* ps = decoder_->ps;
  logmath_t* lmath = ps_get_logmath(ps);
  const int n = static_cast<int>(words.size());
  // State i sits before word i; state n after the last word.
  fsg_model_t* fsg = fsg_model_init("page", lmath, 1.0f, n + 1);
  fsg->start_state = 0;
  fsg->final_state = n;
  for (int i = 0; i < n; ++i) {
    fsg_model_null_trans_add(fsg, i, i + 1, logmath_log(lmath, kSkipWord));
    if (!decoder_->knows(words[i])) continue;
    const int wid = fsg_model_word_add(fsg, words[i].c_str());
    fsg_model_trans_add(fsg, i, i + 1, logmath_log(lmath, kSayWord), wid);
    fsg_model_trans_add(fsg, i + 1, i + 1, logmath_log(lmath, kRepeatWord), wid);
  }
  const bool set = ps_set_fsg(ps, "page", fsg) == 0 && ps_set_search(ps, "page") == 0;
  fsg_model_free(fsg);
  if (!set) return std::nullopt;

  if (ps_start_utt(ps) < 0) return std::nullopt;
  // A second at a time, so a cancel is seen within one block's decoding.
  for (size_t at = 0; at < samples.size(); at += kAlignRate) {
    if (cancel && cancel->load()) {
      ps_end_utt(ps);
      return std::nullopt;
    }
    const size_t count = std::min<size_t>(kAlignRate, samples.size() - at);
    ps_process_raw(ps, samples.data() + at, count, FALSE, FALSE);
  }
  ps_end_utt(ps);
  int32 score = 0;
  if (!ps_get_hyp(ps, &score)) return std::nullopt;

  // The best path names words, not positions: walk it along the text, taking each heard word
  // at the first position at or after the last one that says it. A word said twice keeps its
  // first saying's start and its last saying's end.
  Alignment result{std::vector<std::optional<WordSpan>>(words.size()), 0};
  int at = 0;
  for (ps_seg_t* seg = ps_seg_iter(ps); seg; seg = ps_seg_next(seg)) {
    std::string said = ps_seg_word(seg);
    // Alternative pronunciations come back as "word(2)".
    if (auto paren = said.find('('); paren != std::string::npos && paren > 0) said.resize(paren);
    int first = 0, last = 0;
    ps_seg_frames(seg, &first, &last);
    const WordSpan span{first * kFrameMs, (last + 1) * kFrameMs};
    if (at > 0 && words[at - 1] == said && result.words[at - 1]) {
      if (at >= n || words[at] != said) {
        result.words[at - 1]->endMs = span.endMs;
        continue;
      }
    }
    int i = at;
    while (i < n && words[i] != said) ++i;
    if (i == n) continue;  // a filler or silence
    result.words[i] = span;
    at = i + 1;
  }
  int heard = 0;
  for (const auto& w : result.words) heard += w.has_value();
  result.heardShare = static_cast<double>(heard) / n;
  return result;
}

}  // namespace plat::speech
