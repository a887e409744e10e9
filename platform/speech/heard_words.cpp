#include "platform/speech/heard_words.h"

#include <algorithm>

namespace plat::speech {
namespace {

// A word the recogniser placed where the recording is mostly quiet was not said there.
constexpr double kLeastVoicedShare = 0.4;
// Sound of at least this many frames that a hearing left out of its words, with gaps of quiet
// no longer than the second, is text it lost; words this near it are doubted.
constexpr size_t kUnreadRunFrames = 15, kUnreadGapFrames = 5;
constexpr int kDoubtReachFrames = 50;
// A word's opening may be this quiet for this long (a stop's closure, a soft h); longer, and
// its start moves to the sound after, less the second.
constexpr int kLongestQuietOpening = 15, kQuietBeforeSound = 2;
// The longest a word takes: this much, and this much a phone.
constexpr int kLongWordFrames = 30, kLongPhoneFrames = 12;

void place(const HeardWord& w, const std::vector<bool>& voiced, Placed& at) {
  const auto i = static_cast<size_t>(w.position);
  if (i >= at.size() || voicedShare(voiced, w.firstFrame, w.lastFrame) < kLeastVoicedShare) return;
  HeardWord kept = w;
  kept.lastFrame = std::min(kept.lastFrame, static_cast<int>(voiced.size()) - 1);  // not into the quiet after
  // A word that holds a long quiet before its last sound has taken in the pause before it (and
  // perhaps the end of the word before): it begins with the sound after that quiet.
  for (int f = std::max(kept.firstFrame, 0), quiet = 0; f <= kept.lastFrame; ++f) {
    if (!voiced[static_cast<size_t>(f)]) {
      ++quiet;
    } else {
      if (quiet > kLongestQuietOpening) kept.firstFrame = f - kQuietBeforeSound;
      quiet = 0;
    }
  }
  if (at[i]) at[i]->lastFrame = kept.lastFrame;
  else at[i] = kept;
}

std::vector<bool> framesInWords(const Placed& at, size_t frames) {
  std::vector<bool> in(frames);
  for (const auto& w : at)
    if (w)
      for (int f = std::max(w->firstFrame, 0); f <= w->lastFrame && static_cast<size_t>(f) < frames; ++f)
        in[static_cast<size_t>(f)] = true;
  return in;
}

// The runs of voiced frames outside the words, short gaps of quiet not ending a run.
std::vector<FrameSpan> unreadSound(const Placed& at, const std::vector<bool>& voiced) {
  const std::vector<bool> inWords = framesInWords(at, voiced.size());
  std::vector<FrameSpan> runs;
  size_t first = 0, count = 0, lastSeen = 0;
  const auto close = [&] {
    if (count >= kUnreadRunFrames) runs.push_back({first, lastSeen + 1});
    count = 0;
  };
  for (size_t f = 0; f < voiced.size(); ++f) {
    if (!voiced[f] || inWords[f]) continue;
    if (count > 0 && f - lastSeen > kUnreadGapFrames) close();
    if (count == 0) first = f;
    ++count;
    lastSeen = f;
  }
  close();
  return runs;
}

}  // namespace

Placed placed(const Hearing& heard, size_t words, const std::vector<bool>& voiced) {
  Placed at(words);
  for (const HeardWord& w : heard.words) place(w, voiced, at);
  return at;
}

void placeStretch(const Hearing& heard, int offset, size_t first, size_t end, const std::vector<bool>& voiced,
                  Placed& at) {
  for (size_t i = first; i < end; ++i) at[i].reset();
  for (HeardWord w : heard.words) {
    if (w.position < static_cast<int>(first) || w.position >= static_cast<int>(end)) continue;
    w.firstFrame += offset;
    w.lastFrame += offset;
    place(w, voiced, at);
  }
}

int soundLeftOut(const Hearing& heard, const std::vector<bool>& voiced, size_t offset) {
  std::vector<bool> inWords(static_cast<size_t>(std::max(heard.frames, 0)));
  for (const HeardWord& w : heard.words)
    for (int f = std::max(w.firstFrame, 0); f <= w.lastFrame && f < heard.frames; ++f) inWords[static_cast<size_t>(f)] = true;
  int left = 0;
  for (size_t f = 0; f < inWords.size() && f + offset < voiced.size(); ++f) left += voiced[f + offset] && !inWords[f];
  return left;
}

double judged(const Hearing& heard, const std::vector<bool>& voiced, size_t offset) {
  return heard.score - kUnreadSoundCost * static_cast<double>(soundLeftOut(heard, voiced, offset));
}

void doubtWordsNearUnreadSound(const std::vector<bool>& voiced, Placed& at) {
  const std::vector<FrameSpan> unread = unreadSound(at, voiced);
  for (auto& w : at) {
    if (!w) continue;
    for (const FrameSpan& run : unread)
      if (w->lastFrame + kDoubtReachFrames >= static_cast<int>(run.first) &&
          w->firstFrame <= static_cast<int>(run.end) + kDoubtReachFrames) {
        w.reset();
        break;
      }
  }
}

void doubtLongWords(const std::vector<int>& phones, Placed& at) {
  for (size_t i = 0; i < at.size() && i < phones.size(); ++i)
    if (at[i] && at[i]->lastFrame - at[i]->firstFrame + 1 > kLongWordFrames + kLongPhoneFrames * phones[i]) at[i].reset();
}

}  // namespace plat::speech
