#include "platform/speech/sphinx_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>

namespace plat::speech {
namespace {

constexpr int kSampleRate = 16000;
constexpr double kWarpBendHz = 5000;
constexpr size_t kQuietAfterSamples = kSampleRate * 3 / 10;
constexpr size_t kWholeSamples = kSampleRate * 12;
// The recogniser's own defaults for silence and the other fillers.
constexpr double kSilenceProbability = 0.005, kFillerProbability = 1e-8;
// The grammar's word name for a place on the page.
std::string placeName(int position) { return "p" + std::to_string(position); }

// The place a heard word names; nothing for silence and the fillers.
std::optional<int> placeOf(const char* said) {
  if (!said || said[0] != 'p') return std::nullopt;
  int position = 0;
  const char* end = said + 1;
  while (*end >= '0' && *end <= '9') ++end;
  if (end == said + 1 || std::from_chars(said + 1, end, position).ec != std::errc()) return std::nullopt;
  return position;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

SphinxDecoder::SphinxDecoder(const SphinxLibrary& sphinx, const std::string& acousticModel, double warp, double beam)
    : sphinx_(sphinx) {
  // The dictionary starts empty: each grammar adds its own words. VAD stays off, as it shifts
  // word times across the blocks the samples come in.
  // Piecewise: bent back to meet the top of the band, so no filter of the model's looks past
  // what the recording holds (a plain scaling empties the top filters for a high voice, and
  // the recogniser then scores the emptier sound the better).
  const std::string warpParams = number(warp) + " " + number(kWarpBendHz);
  const std::string beamText = number(beam), wordBeam = number(beam * 1e20);
  cmd_ln_t* config = sphinx_.cmdLnInit(nullptr, sphinx_.args(), TRUE, "-hmm", acousticModel.c_str(), "-dict",
                                       "/dev/null", "-beam", beamText.c_str(), "-wbeam", wordBeam.c_str(),
                                       "-samprate", "16000", "-remove_silence", "no", "-fsgusefiller", "no", "-warp_type", "piecewise_linear",
                                       "-warp_params", warpParams.c_str(), nullptr);
  if (!config) return;
  // sphinxbase keeps the warp's parameters in globals while it builds a decoder's filters: two
  // decoders made at once on two threads would build them from each other's warp.
  static std::mutex building;
  {
    const std::lock_guard hold(building);
    ps_ = sphinx_.init(config);
  }
  sphinx_.cmdLnFree(config);
}

SphinxDecoder::~SphinxDecoder() {
  if (ps_) sphinx_.free(ps_);
}

bool SphinxDecoder::addWord(const std::string& name, const std::vector<std::string>& phones) {
  // Its other pronunciations are "name(2)", "name(3)": the grammar's word says any of them.
  for (size_t k = 0; k < phones.size(); ++k) {
    const std::string entry = k == 0 ? name : name + "(" + std::to_string(k + 1) + ")";
    if (sphinx_.addWord(ps_, entry.c_str(), phones[k].c_str(), FALSE) < 0 && k == 0) return false;
  }
  return true;
}

bool SphinxDecoder::useGrammar(const Grammar& grammar) {
  logmath_t* lmath = sphinx_.logmath(ps_);
  const int n = static_cast<int>(grammar.words.size());
  // State 2i sits before the grammar's word i, 2i+1 after saying it once (where it may be said
  // once more), 2n after the last word: a word is said at most twice, never over and over to
  // soak up sound that no word of the text fits.
  //
  // The search takes one empty arc at a time, and with more than two leaving a state it loses
  // its way to the end of the grammar: so a skip is an empty arc over one word, from before it
  // or from after the word before it, and a reading that stops before the end stops through a
  // silence, a word arc of its own, to the end. A child who skips two words in a row is heard
  // saying one of them.
  const auto before = [](int i) { return 2 * i; };
  const auto said = [](int i) { return 2 * i + 1; };
  const auto logOf = [&](double p) { return static_cast<int>(grammar.weight * sphinx_.logmathLog(lmath, p)); };
  const int stop = sphinx_.logmathLog(lmath, grammar.stop > 0 ? grammar.stop : 1);
  fsg_model_t* fsg = sphinx_.fsgInit("page", lmath, 1.0f, before(n) + 1);
  fsg->start_state = before(0);
  fsg->final_state = before(n);
  const int silence = sphinx_.fsgWordAdd(fsg, "<sil>");
  for (int i = 0; i < n; ++i) {
    const GrammarWord& w = grammar.words[static_cast<size_t>(i)];
    sphinx_.fsgNullTransAdd(fsg, before(i), before(i + 1), logOf(grammar.skip));
    if (grammar.stop > 0 && i > 0) sphinx_.fsgTransAdd(fsg, before(i), before(n), stop, silence);
    const std::string name = placeName(w.position);
    if (w.phones.empty() || !addWord(name, w.phones)) continue;
    const int wid = sphinx_.fsgWordAdd(fsg, name.c_str());
    sphinx_.fsgTransAdd(fsg, before(i), said(i), logOf(1 - grammar.skip - grammar.stop), wid);
    // A word the text itself says again next ("up, up, up") is not said again by itself: each
    // saying is the text's own.
    const bool textRepeats = i + 1 < n && grammar.words[static_cast<size_t>(i) + 1].phones == w.phones;
    if (!textRepeats) sphinx_.fsgTransAdd(fsg, said(i), before(i + 1), logOf(grammar.repeat), wid);
    sphinx_.fsgNullTransAdd(fsg, said(i), before(i + 1), logOf((1 - grammar.repeat) * (1 - grammar.skip)));
    if (i + 2 <= n) sphinx_.fsgNullTransAdd(fsg, said(i), before(i + 2), logOf((1 - grammar.repeat) * grammar.skip));
  }
  // Silence may fall between any two words, and noise or talk that is not the text too but not
  // after the end, so that a reading that stops early ends in quiet and one that goes on cannot
  // stop and let the rest pass for noise. Nothing falls between a word and its saying again: a
  // word heard once is never heard again far off, where the page says it a second time.
  for (int i = 0; i <= n; ++i) {
    sphinx_.fsgAddSilence(fsg, "<sil>", before(i), static_cast<float>(kSilenceProbability));
    if (i == n) continue;
    for (const char* filler : {"[NOISE]", "[SPEECH]"})
      sphinx_.fsgAddSilence(fsg, filler, before(i), static_cast<float>(kFillerProbability));
  }
  const bool set = sphinx_.setFsg(ps_, "page", fsg) == 0 && sphinx_.setSearch(ps_, "page") == 0;
  sphinx_.fsgFree(fsg);
  return set;
}

std::optional<Hearing> SphinxDecoder::listen(const Grammar& grammar, std::span<const int16_t> samples,
                                             const std::atomic<bool>* cancel) {
  if (!ps_ || listened_ || grammar.words.empty() || samples.empty()) return std::nullopt;
  listened_ = true;
  if (!useGrammar(grammar) || sphinx_.startUtt(ps_) < 0) return std::nullopt;
  // A moment of quiet after the sound, so a reading cut off mid-word can still end in silence,
  // as the grammar's end asks.
  const std::vector<int16_t> quiet(kQuietAfterSamples, 0);
  if (samples.size() <= kWholeSamples) {
    // Short sounds are heard whole: the recogniser then evens out their level over all of them.
    std::vector<int16_t> whole(samples.begin(), samples.end());
    whole.insert(whole.end(), quiet.begin(), quiet.end());
    sphinx_.processRaw(ps_, whole.data(), whole.size(), FALSE, TRUE);
  } else {
    // A second at a time, so a cancel is seen within one block's decoding.
    for (size_t at = 0; at < samples.size(); at += kSampleRate) {
      if (cancel && cancel->load()) {
        sphinx_.endUtt(ps_);
        return std::nullopt;
      }
      const size_t count = std::min<size_t>(kSampleRate, samples.size() - at);
      sphinx_.processRaw(ps_, samples.data() + at, count, FALSE, FALSE);
    }
    sphinx_.processRaw(ps_, quiet.data(), quiet.size(), FALSE, FALSE);
  }
  sphinx_.endUtt(ps_);
  Hearing heard;
  if (!sphinx_.hyp(ps_, &heard.score)) return std::nullopt;
  heard.frames = sphinx_.nFrames(ps_);
  for (ps_seg_t* seg = sphinx_.segIter(ps_); seg; seg = sphinx_.segNext(seg)) {
    const std::optional<int> position = placeOf(sphinx_.segWord(seg));
    if (!position) continue;
    HeardWord w{*position, 0, 0, 0};
    sphinx_.segFrames(seg, &w.firstFrame, &w.lastFrame);
    int language = 0, backoff = 0;
    sphinx_.segProb(seg, &w.acousticScore, &language, &backoff);
    heard.words.push_back(w);
  }
  return heard;
}

}  // namespace plat::speech
