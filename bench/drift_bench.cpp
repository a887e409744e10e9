// How far the word highlighting and the narration drift apart: the longest page of the book is
// read in real time through SDL_mixer (SDL's dummy device unless SDL_AUDIODRIVER says otherwise)
// and paused and resumed five times on the way. The narration's clock is the samples SDL_mixer
// has played on the narration channel, counted by an effect callback; each word's highlight is
// timed on the real clock as its fade-in begins. Prints the drift at the end and the worst.

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/book/book_scene.h"
#include "app/book/booklist.h"
#include "app/book/word_table.h"
#include "app/shell/globals.h"
#include "app/shell/music.h"
#include "app/shell/startup.h"
#include "bench/app_launch.h"
#include "platform/audio/sdlmixer/sdl_mixer_audio.h"
#include "platform/scene/scene_manager.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using app::book::kNarrationChannel;
constexpr int kPauses = 5;
constexpr double kPauseMs = 700;
constexpr double kFadeInMs = 100;  // a highlight's fade-in lasts 0.1 s, linearly

double nowMs() {
  return std::chrono::duration<double, std::milli>(SteadyClock::now().time_since_epoch()).count();
}

// Every buffer SDL_mixer mixes for the narration channel, with the moment it was mixed. The
// audio thread appends; the event thread reads once the effect is unregistered.
struct MixLog {
  static constexpr int kMax = 1 << 16;
  std::array<double, kMax> atMs{};
  std::array<int, kMax> frames{};
  std::atomic<int> count{0};
  int bytesPerFrame = 4;
  int rate = 44100;
};
MixLog mixLog;

void countMixed(int, void*, int len, void*) {
  const int i = mixLog.count.load(std::memory_order_relaxed);
  if (i >= MixLog::kMax) return;
  mixLog.atMs[static_cast<std::size_t>(i)] = nowMs();
  mixLog.frames[static_cast<std::size_t>(i)] = len / mixLog.bytesPerFrame;
  mixLog.count.store(i + 1, std::memory_order_release);
}

// The narration as heard at real time t, in ms of sound: a buffer is counted when it is mixed
// and then sounds for its own length; before the first logged buffer, nothing is known (NaN).
struct NarrationClock {
  double baseFrames = 0;  // played before the log began
  double heardMs(double t) const {
    const int n = mixLog.count.load(std::memory_order_acquire);
    double frames = baseFrames;
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (mixLog.atMs[k] > t) return i == 0 ? NAN : frames * 1000.0 / mixLog.rate;
      const double chunkMs = mixLog.frames[k] * 1000.0 / mixLog.rate;
      const bool last = i + 1 == n || mixLog.atMs[k + 1] > t;
      if (last) return frames * 1000.0 / mixLog.rate + std::min(t - mixLog.atMs[k], chunkMs);
      frames += mixLog.frames[k];
    }
    return n == 0 ? NAN : frames * 1000.0 / mixLog.rate;
  }
};

// Starts counting the narration channel's buffers; the backend's own count, read before and
// after, must agree, else a buffer slipped in between and the start is tried again.
bool startCounting(plat::Audio& audio, NarrationClock& clock) {
  const int mixChannel = kNarrationChannel - 1;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const double before = audio.positionMs(kNarrationChannel);
    if (!Mix_RegisterEffect(mixChannel, &countMixed, nullptr, nullptr)) return false;
    if (audio.positionMs(kNarrationChannel) == before) {
      clock.baseFrames = std::round(before * mixLog.rate / 1000.0);
      return true;
    }
    Mix_UnregisterEffect(mixChannel, &countMixed);
    mixLog.count.store(0);
  }
  return false;
}

int longestPage() {
  int best = 1;
  double longest = 0;
  for (int n = 1; n <= app::book::kPageCount; ++n) {
    auto table = app::book::wordTable(n);
    if (!table.empty() && table.back().out > longest) longest = table.back().out, best = n;
  }
  return best;
}

struct Word {
  double dueMs;          // where in the narration its fade-in is meant to begin
  double firedAt = NAN;  // real time its fade-in began
  double driftMs = NAN;  // narration heard then minus dueMs: positive when the voice is ahead
};

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  bench::Scratch scratch("drift");
  plat::Runtime rt(bench::appConfig(false, scratch));
  if (!dynamic_cast<plat::SdlMixerAudio*>(&rt.audio())) {
    std::printf("narration drift: no SDL_mixer device opened (SDL_AUDIODRIVER=%s)\n", std::getenv("SDL_AUDIODRIVER"));
    return 1;
  }
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&mixLog.rate, &format, &channels);
  mixLog.bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);

  const int page = longestPage();
  const auto table = app::book::wordTable(page);
  const double timeDelay = app::book::pageSpec(page)->timeDelay;
  const double lengthMs = table.back().out;
  std::vector<Word> words;
  for (const app::book::WordRecord& r : table) words.push_back({r.start - app::book::SyncSound::kFadeInLeadMs - timeDelay});

  app::startApp(rt);
  rt.start();
  rt.step(0);
  app::pauseMusic();
  app::Appdb.setBookMark(page);
  rt.scenes().gotoScene(app::book::kBookScene, plat::Effect::None);
  auto* book = dynamic_cast<app::book::BookScene*>(rt.scenes().current());
  if (!book || book->currentPage() != page) {
    std::printf("narration drift: the book did not open page %d\n", page);
    return 1;
  }

  NarrationClock narration;
  bool counting = false;
  int pausesDone = 0;
  double pausedSince = NAN, pausedTotal = 0, readingFrom = NAN;
  std::vector<std::size_t> lastBeforePause;
  std::size_t fired = 0;
  const double giveUp = nowMs() + lengthMs + kPauses * kPauseMs + 10000;
  auto next = SteadyClock::now();
  // The app's frame loop at 60 frames a second; everything between frames is this bench's look.
  while (fired < words.size() && nowMs() < giveUp) {
    const double frameAt = nowMs();
    rt.step(0);
    if (!counting && rt.audio().isPlaying(kNarrationChannel)) {
      if (!startCounting(rt.audio(), narration)) {
        std::printf("narration drift: cannot count the narration channel's samples\n");
        return 1;
      }
      counting = true;
      readingFrom = frameAt;
    }
    app::book::PageObject* open = book->page();
    if (!open) break;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!std::isnan(words[i].firedAt)) continue;
      // The fade-in is linear from 0, so its opacity tells when it began.
      const float lit = open->b_TextBlock->text[i]->activeText->alpha();
      if (lit > 0) {
        words[i].firedAt = frameAt - lit * kFadeInMs;
        ++fired;
      }
    }
    if (counting) {
      const double heard = rt.audio().positionMs(kNarrationChannel);
      if (std::isnan(pausedSince) && pausesDone < kPauses && heard >= lengthMs * (pausesDone + 1) / (kPauses + 1)) {
        std::size_t last = 0;
        for (std::size_t i = 0; i < words.size(); ++i)
          if (!std::isnan(words[i].firedAt) && words[i].dueMs > 0) last = i;
        lastBeforePause.push_back(last);
        book->pauseReading();
        pausedSince = nowMs();
      } else if (!std::isnan(pausedSince) && nowMs() - pausedSince >= kPauseMs) {
        book->resumeReading();
        pausedTotal += nowMs() - pausedSince;
        pausedSince = NAN;
        ++pausesDone;
      }
    }
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  Mix_UnregisterEffect(kNarrationChannel - 1, &countMixed);

  // Words due before the narration starts light up at once by design; they say nothing of drift.
  std::size_t measured = 0, worst = 0, firstWord = 0, lastWord = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    Word& w = words[i];
    if (w.dueMs <= 0 || std::isnan(w.firedAt)) continue;
    w.driftMs = narration.heardMs(w.firedAt) - w.dueMs;
    if (std::isnan(w.driftMs)) continue;
    if (measured == 0) firstWord = i;
    if (measured == 0 || std::fabs(w.driftMs) > std::fabs(words[worst].driftMs)) worst = i;
    lastWord = i;
    ++measured;
  }
  std::printf("narration drift, page %d (the longest: %zu words, %.0f ms of narration, timeDelay %.0f ms), SDL_mixer on the "
              "%s audio device in real time, %d pauses of %.0f ms (%d made)\n",
              page, words.size(), lengthMs, timeDelay, SDL_GetCurrentAudioDriver(), kPauses, kPauseMs, pausesDone);
  if (measured == 0) {
    std::printf("  no highlight could be timed against the narration (%zu of %zu fired)\n", fired, words.size());
    return 1;
  }
  std::printf("  drift = narration heard (samples played on channel %d) minus where the highlight is due, when each "
              "highlight begins; positive: the voice is ahead of the light\n",
              kNarrationChannel);
  std::printf("  first timed word (%zu) %+.1f ms; before each pause:", firstWord + 1, words[firstWord].driftMs);
  for (std::size_t i : lastBeforePause) std::printf(" %+.1f", words[i].driftMs);
  std::printf("; at the end of the page (word %zu) %+.1f ms\n", lastWord + 1, words[lastWord].driftMs);
  std::printf("  worst over the page %+.1f ms (word %zu \"%.*s\"), %zu of %zu words timed\n", words[worst].driftMs, worst + 1,
              static_cast<int>(table[worst].name.size()), table[worst].name.data(), measured, words.size());
  const double real = words[lastWord].firedAt - readingFrom - pausedTotal;
  const double sound = narration.heardMs(words[lastWord].firedAt);
  std::printf("  the narration's clock: %.0f ms of sound in %.0f ms of real time not paused (%.4f)\n", sound, real, sound / real);
  rt.requestExit();
  return 0;
}
