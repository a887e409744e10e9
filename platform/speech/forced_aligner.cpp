#include "platform/speech/forced_aligner.h"

#include <algorithm>
#include <cerrno>
#include <functional>

#include "platform/speech/heard_words.h"
#include "platform/speech/speech_activity.h"
#include "platform/speech/sphinx_decoder.h"

namespace plat::speech {
namespace {

constexpr double kBeam = 1e-60;
// How likely a reader is to pass over a word, to say one twice, and to stop before the end;
// skips and repeats count twice over against the sound, so that a word the model hears badly is
// still looked for where it belongs rather than passed over (and no more: a reading of another
// page is then heard as too little of this one).
constexpr double kSkip = 0.01, kRepeat = 0.02, kStop = 0.001, kWeight = 2;
// The adult model hears an adult as they are; a child's formants stand well above an adult's.
// Warps from a child's (0.5) to a man's (1.1) are tried on the opening of the reading, coarsely
// and then beside the best, and the best judged listen to the whole.
constexpr double kCoarseWarps[] = {0.6, 0.8, 1.0};
constexpr double kFineWarpStep = 0.1;
constexpr double kOpeningSeconds = 8;
// The opening holds no more of the text than a quick reader says in it.
constexpr double kOpeningWordsPerSecond = 5;
// A hearing of the whole that leaves no more than this share of its sound out of the words is
// taken at once; else the runner-up warp listens to the whole too, and the better judged stands.
constexpr double kCleanLeftShare = 0.02;
constexpr size_t kWholeListenings = 2;
// A recording that goes on speaking this long after the last word heard was not a reading that
// stopped early: the words after it were read but not heard.
constexpr double kSpeechAfterReadingMs = 1500;
// A stretch shorter than this is not listened to again.
constexpr int kLeastStretchFrames = 10;
constexpr double kStretchSkip = 0.001, kStretchWeight = 3;
constexpr size_t kSamplesPerFrame = kAlignRate / 100;
constexpr size_t kBreathFrames = 30;

Grammar pageGrammar(const std::vector<std::vector<std::string>>& phones) {
  Grammar g;
  g.skip = kSkip;
  g.repeat = kRepeat;
  g.stop = kStop;
  g.weight = kWeight;
  for (size_t i = 0; i < phones.size(); ++i) g.words.push_back({static_cast<int>(i), phones[i]});
  return g;
}

// Words [first, end) of the page's grammar, to be said through unless mayStop.
Grammar stretchOf(const Grammar& page, size_t first, size_t end, bool mayStop) {
  Grammar g = page;
  g.words.assign(page.words.begin() + static_cast<std::ptrdiff_t>(first), page.words.begin() + static_cast<std::ptrdiff_t>(end));
  if (!mayStop) g.stop = 0;
  return g;
}

// How many phones each word of the grammar has (its first way of saying it).
std::vector<int> phoneCounts(const Grammar& g) {
  std::vector<int> counts;
  for (const GrammarWord& w : g.words)
    counts.push_back(w.phones.empty() ? 0 : static_cast<int>(std::count(w.phones[0].begin(), w.phones[0].end(), ' ')) + 1);
  return counts;
}

// The first frame of the reading's sound, less a breath.
size_t speechStart(const std::vector<bool>& voiced) {
  const auto frame = static_cast<size_t>(std::find(voiced.begin(), voiced.end(), true) - voiced.begin());
  return frame > kBreathFrames ? frame - kBreathFrames : 0;
}

struct JudgedWarp {
  double warp, judgement;
};

// The coarse warps, then the best one's neighbours a fine step either side, best judged first.
std::vector<JudgedWarp> rankedWarps(const std::function<std::optional<double>(double)>& judge,
                                    const std::atomic<bool>* cancel) {
  std::vector<JudgedWarp> tried;
  const auto consider = [&](double warp) {
    if (cancel && cancel->load()) return;
    if (const std::optional<double> j = judge(warp)) tried.push_back({warp, *j});
  };
  const auto byJudgement = [](const JudgedWarp& a, const JudgedWarp& b) { return a.judgement > b.judgement; };
  for (double warp : kCoarseWarps) consider(warp);
  if (tried.empty()) return tried;
  const double coarse = std::min_element(tried.begin(), tried.end(), byJudgement)->warp;
  consider(coarse - kFineWarpStep);
  consider(coarse + kFineWarpStep);
  std::sort(tried.begin(), tried.end(), byJudgement);
  return tried;
}

}  // namespace

SpeechModel systemSpeechModel(std::string extraDictionary) {
  const std::string root = "/usr/share/pocketsphinx/model/en-us/";
  return {root + "en-us", root + "cmudict-en-us.dict", std::move(extraDictionary)};
}

ForcedAligner::ForcedAligner(const SpeechModel& model)
    : model_(model), pronunciations_(model.dictionary, model.extraDictionary) {}

ForcedAligner::~ForcedAligner() = default;

Result<> ForcedAligner::ready() const {
  const Result<const SphinxLibrary*>& sphinx = sphinxLibrary();
  if (!sphinx) return sphinx.failure();
  if (!SphinxDecoder(**sphinx, model_.acousticModel, 1.0, kBeam).ready())
    return Failure{"the speech model does not load from " + model_.acousticModel, ENOENT};
  return {};
}

Result<Alignment> ForcedAligner::align(std::span<const int16_t> samples, const std::vector<std::string>& words,
                                       const std::atomic<bool>* cancel) {
  const Result<const SphinxLibrary*>& library = sphinxLibrary();
  if (!library) return library.failure();
  if (words.empty()) return Failure{"there are no words to follow", EINVAL};
  if (samples.empty()) return Failure{"the recording holds no sound", ENODATA};
  const SphinxLibrary* sphinx = *library;
  const Failure cancelledNow{"no longer wanted", ECANCELED};
  const auto cancelled = [cancel] { return cancel && cancel->load(); };
  const auto listen = [&](double warp, const Grammar& grammar, std::span<const int16_t> sound) {
    return SphinxDecoder(*sphinx, model_.acousticModel, warp, kBeam).listen(grammar, sound, cancel);
  };
  const Grammar page = pageGrammar(pronunciations_.of(words));
  const std::vector<bool> voiced = voicedFrames(samples);
  const auto voicedCount = static_cast<double>(std::count(voiced.begin(), voiced.end(), true));

  const size_t openingFrame = speechStart(voiced);
  const size_t from = std::min(samples.size(), openingFrame * kSamplesPerFrame);
  const auto opening = samples.subspan(from, std::min<size_t>(samples.size() - from, kOpeningSeconds * kAlignRate));
  const Grammar openingWords =
      stretchOf(page, 0, std::min(page.words.size(), static_cast<size_t>(kOpeningSeconds * kOpeningWordsPerSecond)), true);
  const std::vector<JudgedWarp> warps = rankedWarps(
      [&](double warp) -> std::optional<double> {
        const auto heard = listen(warp, openingWords, opening);
        return heard ? std::optional(judged(*heard, voiced, openingFrame)) : std::nullopt;
      },
      cancel);

  std::optional<Hearing> heard;
  double warp = 1, best = 0;
  for (size_t k = 0; k < std::min(warps.size(), kWholeListenings); ++k) {
    auto whole = listen(warps[k].warp, page, samples);
    if (cancelled()) return cancelledNow;
    if (!whole) continue;
    const double judgement = judged(*whole, voiced, 0);
    if (!heard || judgement > best) {
      heard = std::move(whole);
      warp = warps[k].warp;
      best = judgement;
    }
    if (soundLeftOut(*heard, voiced, 0) <= kCleanLeftShare * voicedCount) break;
  }
  if (cancelled()) return cancelledNow;
  if (!heard) {
    // No listening heard anything: a model that does not load says so, over the page's words.
    if (Result<> loads = ready(); !loads) return loads.failure();
    return Failure{"no path through the page's words fits the recording", ENODATA};
  }

  Placed at = placed(*heard, words.size(), voiced);
  // The part read, and how much of it was heard, count every word the recogniser found.
  int last = -1, lastFrame = 0;
  size_t heardCount = 0;
  for (size_t i = 0; i < at.size(); ++i)
    if (at[i]) {
      last = static_cast<int>(i);
      lastFrame = std::max(lastFrame, at[i]->lastFrame);
      ++heardCount;
    }
  const auto after = voiced.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(voiced.size()), lastFrame + 1);
  const bool speaksOn = static_cast<double>(std::count(after, voiced.end(), true)) * kFrameMs > kSpeechAfterReadingMs;
  const size_t read = speaksOn ? words.size() : static_cast<size_t>(last + 1);

  // Where the recogniser lost the text, the words around lose their places, and each stretch of
  // the part read without places is listened to again on its own, between the sounds of the
  // words placed around it, for its words in order.
  doubtWordsNearUnreadSound(voiced, at);
  doubtLongWords(phoneCounts(page), at);
  for (size_t a = 0; a < read;) {
    if (at[a]) {
      ++a;
      continue;
    }
    size_t b = a;
    while (b < read && !at[b]) ++b;
    const int first = a > 0 && at[a - 1] ? at[a - 1]->lastFrame + 1 : 0;
    const int end = b < words.size() && at[b] ? at[b]->firstFrame : static_cast<int>(voiced.size());
    if (end - first >= kLeastStretchFrames) {
      const auto start = static_cast<size_t>(first) * kSamplesPerFrame;
      const auto stretch = samples.subspan(start, std::min(samples.size(), static_cast<size_t>(end) * kSamplesPerFrame) - start);
      Grammar g = stretchOf(page, a, b, b == words.size());
      g.skip = kStretchSkip;
      g.weight = kStretchWeight;
      if (const auto again = listen(warp, g, stretch))
        placeStretch(*again, first, a, b, voiced, at);
      if (cancelled()) return cancelledNow;
    }
    a = b;
  }

  Alignment result;
  result.words.resize(words.size());
  for (size_t i = 0; i < words.size(); ++i)
    if (at[i]) result.words[i] = WordSpan{at[i]->firstFrame * kFrameMs, (at[i]->lastFrame + 1) * kFrameMs};
  result.wordsRead = read;
  result.heardShare = read ? static_cast<double>(heardCount) / static_cast<double>(read) : 0;
  result.lengthMs = static_cast<double>(samples.size()) * 1000 / kAlignRate;
  for (const FrameSpan& s : soundedStretches(voiced))
    result.sounded.push_back({static_cast<double>(s.first) * kFrameMs, static_cast<double>(s.end) * kFrameMs});
  result.warp = warp;
  return result;
}

}  // namespace plat::speech
