// How far the word highlighting and the narration drift apart: the longest page of the book is
// read in real time through SDL_mixer (SDL's dummy device unless SDL_AUDIODRIVER says otherwise)
// and paused and resumed five times on the way. Each word's highlight is timed on the real clock
// as its fade-in begins, and set against the real moment the narration reached the place where
// that fade-in is due, which is found:
// - by the samples SDL_mixer has played on the narration channel, counted by this bench's own
//   effect callback (every driver);
// - on the disk driver, also by the written output file: every buffer SDL_mixer sends out is
//   logged with the moment it went, the pauses are placed in the file by the moments this bench
//   made them, and the narration's place in each stretch between them is found and proved by
//   matching the file's contents against the decoded narration, so neither the app's counters
//   nor this bench's channel count take part.
// Drift is a time, not a place: a highlight that begins while the narration stands paused (the
// output draining) is as late as the time that passed since its sound went out.
// Prints, for each, the first word's drift, the drift before each pause, at the end of the page,
// and the worst, and whether the worst stays within 10 ms of the first. Fails only when it
// cannot measure.

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <span>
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
#include "platform/audio/sdlmixer/mixer_sound.h"
#include "platform/audio/sdlmixer/sdl_mixer_audio.h"
#include "platform/audio/sound_file.h"
#include "platform/scene/scene_manager.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using app::book::kNarrationChannel;
constexpr int kPauses = 5;
constexpr double kPauseMs = 700;
constexpr double kFadeInMs = 100;     // a highlight's fade-in lasts 0.1 s, linearly
constexpr double kWithinMs = 10;      // the worst drift may part from the first word's by this much
constexpr std::size_t kMatchFrames = 256;  // how much of the narration identifies a place in the output

double nowMs() {
  return std::chrono::duration<double, std::milli>(SteadyClock::now().time_since_epoch()).count();
}

// Buffers mixed by the audio thread, each with the moment it was mixed; the audio thread
// appends, the event thread reads what has been published by count.
template <class Extra>
struct BufferLog {
  static constexpr int kMax = 1 << 16;
  std::array<double, kMax> atMs{};
  std::array<int, kMax> frames{};
  std::array<Extra, kMax> extra{};
  std::atomic<int> count{0};
  void add(double at, int n, Extra e) {
    const int i = count.load(std::memory_order_relaxed);
    if (i >= kMax) return;
    const auto k = static_cast<std::size_t>(i);
    atMs[k] = at, frames[k] = n, extra[k] = e;
    count.store(i + 1, std::memory_order_release);
  }
  // Frames sent by real time t (before: base): a buffer is counted when it is mixed and then
  // sounds over its own length. Before the first logged buffer nothing is known (NaN).
  double framesBy(double t, double base) const {
    const int n = count.load(std::memory_order_acquire);
    double sent = base;
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (atMs[k] > t) return i == 0 ? NAN : sent;
      const bool last = i + 1 == n || atMs[k + 1] > t;
      if (last) return sent + std::min((t - atMs[k]) * rate / 1000.0, static_cast<double>(frames[k]));
      sent += frames[k];
    }
    return n == 0 ? NAN : sent;
  }
  // The real moment frame `frame` (counted from 0, before: base) went out, the inverse of
  // framesBy; a frame that follows a pause goes out with the first buffer after it. NaN when
  // the log does not reach it.
  double timeOf(double frame, double base) const {
    const int n = count.load(std::memory_order_acquire);
    double sent = base;
    if (n == 0 || frame < base) return NAN;
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (frame < sent + frames[k]) {
        const double at = atMs[k] + (frame - sent) * 1000.0 / rate;
        return i + 1 < n ? std::min(at, atMs[k + 1]) : at;
      }
      sent += frames[k];
    }
    return NAN;
  }
  // Where the buffers mixed after real time t begin in what was sent (before: base); NaN when
  // none was.
  double framesAfter(double t, double base) const {
    const int n = count.load(std::memory_order_acquire);
    double sent = base;
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (atMs[k] > t) return sent;
      sent += frames[k];
    }
    return NAN;
  }
  int rate = 44100;
  int bytesPerFrame = 4;
};

struct NoExtra {};
BufferLog<NoExtra> narrationLog;  // the narration channel's buffers, as SDL_mixer mixes them

// The whole output, as the disk driver is handed it: each buffer's place in the written file
// (in frames) and a checksum, so the log can be proved to line up with the file.
struct OutputBuffer {
  long long fileFrame = 0;
  std::uint64_t sum = 0;
};
BufferLog<OutputBuffer> outputLog;
std::string outputFile;
long long outputFrames = -1;  // frames in the file when the log began; audio thread only

std::uint64_t checksum(const Uint8* bytes, std::size_t len) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (std::size_t i = 0; i < len; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

void countMixed(int, void*, int len, void*) { narrationLog.add(nowMs(), len / narrationLog.bytesPerFrame, {}); }

void logOutput(void*, Uint8* stream, int len) {
  // Runs before the driver writes this buffer: the file holds everything sent before it.
  if (outputFrames < 0) {
    struct stat st {};
    outputFrames = stat(outputFile.c_str(), &st) == 0 ? st.st_size / outputLog.bytesPerFrame : 0;
  }
  const int frames = len / outputLog.bytesPerFrame;
  outputLog.add(nowMs(), frames, {outputFrames, checksum(stream, static_cast<std::size_t>(len))});
  outputFrames += frames;
}

// Starts counting the narration channel's buffers; the backend's own count, read before and
// after, must agree, else a buffer slipped in between and the start is tried again.
bool startCounting(plat::Audio& audio, double& baseFrames) {
  const int mixChannel = kNarrationChannel - 1;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const double before = audio.positionMs(kNarrationChannel);
    if (!Mix_RegisterEffect(mixChannel, &countMixed, nullptr, nullptr)) return false;
    if (audio.positionMs(kNarrationChannel) == before) {
      baseFrames = std::round(before * narrationLog.rate / 1000.0);
      return true;
    }
    Mix_UnregisterEffect(mixChannel, &countMixed);
    narrationLog.count.store(0);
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

using Frames = std::vector<std::uint32_t>;  // one 16-bit stereo frame each

// Where each stretch of the written output lies in the narration: the file is silence, then the
// narration with a stretch of silence wherever it was paused. SDL_mixer copies the narration's
// samples unchanged at full volume, so its start is found by matching them. Where a pause lies
// cannot be told from the samples when it falls inside a silence of the narration (any place in
// that silence matches), so each pause and resume is placed where the log says the first buffer
// mixed after the bench's call to make it begins; the samples then prove each stretch.
struct Stretch {
  long long fileFrame, narrationFrame, frames;
  long long mismatched = 0;  // frames of the file that differ from the narration placed there
};

// File frames [from, to) where the narration stood paused.
struct Gap {
  long long from, to;
};

std::optional<long long> find(const Frames& file, long long from, const Frames& narration, long long at) {
  const auto n = static_cast<long long>(std::min<std::size_t>(kMatchFrames, narration.size() - static_cast<std::size_t>(at)));
  for (long long f = std::max(0ll, from); f + n <= static_cast<long long>(file.size()); ++f) {
    if (file[static_cast<std::size_t>(f)] != narration[static_cast<std::size_t>(at)]) continue;
    if (std::equal(narration.begin() + at, narration.begin() + at + n, file.begin() + f)) return f;
  }
  return std::nullopt;
}

std::vector<Stretch> locateNarration(const Frames& file, const Frames& narration, const std::vector<Gap>& gaps) {
  std::vector<Stretch> stretches;
  const auto fileEnd = static_cast<long long>(file.size());
  const auto narrationEnd = static_cast<long long>(narration.size());
  long long m = 0;
  while (m < narrationEnd && narration[static_cast<std::size_t>(m)] == 0) ++m;
  if (m == narrationEnd) return stretches;
  auto start = find(file, 0, narration, m);
  if (!start || *start < m) return stretches;
  long long f = *start - m;
  m = 0;
  for (std::size_t k = 0; k <= gaps.size() && m < narrationEnd && f < fileEnd; ++k) {
    const long long until = k < gaps.size() ? std::min(gaps[k].from, fileEnd) : fileEnd;
    Stretch s{f, m, std::min(until - f, narrationEnd - m)};
    if (s.frames < 0) break;
    for (long long i = 0; i < s.frames; ++i)
      if (file[static_cast<std::size_t>(f + i)] != narration[static_cast<std::size_t>(m + i)]) ++s.mismatched;
    stretches.push_back(s);
    m += s.frames;
    if (k < gaps.size()) f = gaps[k].to;
  }
  return stretches;
}

// The file frame at which narration frame m went out; NaN outside the stretches found.
double fileFrameOf(const std::vector<Stretch>& stretches, double m) {
  for (const Stretch& s : stretches)
    if (m >= static_cast<double>(s.narrationFrame) && m < static_cast<double>(s.narrationFrame + s.frames))
      return static_cast<double>(s.fileFrame) + m - static_cast<double>(s.narrationFrame);
  return NAN;
}

Frames readFrames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Frames frames;
  std::uint32_t frame;
  while (in.read(reinterpret_cast<char*>(&frame), sizeof frame)) frames.push_back(frame);
  return frames;
}

struct Word {
  double dueMs;          // where in the narration its fade-in is meant to begin
  double firedAt = NAN;  // real time its fade-in began
};

// The real moments just after the bench's calls to pause and to resume the reading returned. The
// app pauses and resumes the channel inside them under the mixer's lock, so a buffer stamped
// after such a moment was mixed after the call took effect, and one stamped before it, before
// (unless mixed whole in the instant after the channel call: the samples would show it).
struct PauseCall {
  double pausedAt, resumedAt;
};

struct Reading {
  int page = 0;
  std::vector<Word> words;
  std::vector<std::size_t> lastBeforePause;
  std::vector<PauseCall> pauses;
  int pausesDone = 0;
  double timeDelay = 0, lengthMs = 0, readingFrom = NAN, pausedTotal = 0;
  double narrationBase = 0;  // narration frames played before the channel log began
  std::string driver;
  Frames narration;  // the decoded page sound, as the mixer plays it
};

// Reads the longest page aloud with its pauses; the runtime, and with it the audio device (and
// the disk driver's file), is closed when this returns.
std::optional<Reading> readPage(const bench::Scratch& scratch) {
  const std::unique_ptr<plat::Runtime> opened = plat::Runtime::open(bench::appConfig(false, scratch)).value();
  plat::Runtime& rt = *opened;
  if (!dynamic_cast<plat::SdlMixerAudio*>(&rt.audio())) {
    std::printf("narration drift: no SDL_mixer device opened (SDL_AUDIODRIVER=%s)\n", std::getenv("SDL_AUDIODRIVER"));
    return std::nullopt;
  }
  Reading r;
  r.driver = SDL_GetCurrentAudioDriver();
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&narrationLog.rate, &format, &channels);
  narrationLog.bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  outputLog.rate = narrationLog.rate;
  outputLog.bytesPerFrame = narrationLog.bytesPerFrame;
  if (!outputFile.empty()) Mix_SetPostMix(&logOutput, nullptr);

  r.page = longestPage();
  const auto table = app::book::wordTable(r.page);
  r.timeDelay = app::book::pageSpec(r.page)->timeDelay;
  r.lengthMs = table.back().out;
  for (const app::book::WordRecord& w : table) r.words.push_back({w.start - app::book::SyncSound::kFadeInLeadMs - r.timeDelay});
  if (!outputFile.empty()) {
    const std::string path = plat::resolveSoundPath(PEBBLE_BENCH_CONTENT_DIR, app::book::narrationPath(r.page));
    // Decoded as the app's mixer plays it: a long narration through its stream, else whole.
    const auto streamAboveFrames = static_cast<long long>(plat::SdlMixerAudio::kStreamAboveMs * narrationLog.rate / 1000);
    const plat::Result<plat::MixerSound> loaded =
        plat::MixerSound::load(path, {narrationLog.rate, channels}, streamAboveFrames);
    if (!loaded || narrationLog.bytesPerFrame != 4) {
      std::printf("narration drift: cannot decode %s as 16-bit stereo for matching (%s)\n", path.c_str(),
                  loaded ? "another sample format" : loaded.reason().c_str());
      return std::nullopt;
    }
    const plat::MixerSound& sound = *loaded;
    r.narration.resize(sound.chunk()->alen / 4);
    if (sound.encoded()) {
      const auto stream = plat::SoundStream::open(sound.encoded(), channels);
      if (stream) (*stream)->fill(r.narration.data(), static_cast<int>(r.narration.size() * 4));
    } else {
      std::memcpy(r.narration.data(), sound.chunk()->abuf, r.narration.size() * 4);
    }
  }

  const std::shared_ptr<app::Shell> shell = app::startApp(rt);
  rt.start();
  rt.step(0);
  shell->music.pauseMusic();
  shell->Appdb.setBookMark(r.page);
  rt.scenes().gotoScene(app::book::kBookScene, plat::Effect::None);
  auto* book = dynamic_cast<app::book::BookScene*>(rt.scenes().current());
  if (!book || book->currentPage() != r.page) {
    std::printf("narration drift: the book did not open page %d\n", r.page);
    return std::nullopt;
  }

  bool counting = false;
  double pausedSince = NAN;
  double previousFrameAt = NAN;
  std::size_t fired = 0;
  const double giveUp = nowMs() + r.lengthMs + kPauses * kPauseMs + 10000;
  auto next = SteadyClock::now();
  // The app's frame loop at 60 frames a second; everything between frames is this bench's look.
  while (fired < r.words.size() && nowMs() < giveUp) {
    const double frameAt = nowMs();
    rt.step(0);
    if (!counting && rt.audio().isPlaying(kNarrationChannel)) {
      if (!startCounting(rt.audio(), r.narrationBase)) {
        std::printf("narration drift: cannot count the narration channel's samples\n");
        return std::nullopt;
      }
      counting = true;
      r.readingFrom = frameAt;
    }
    app::book::PageObject* open = book->page();
    if (!open) break;
    for (std::size_t i = 0; i < r.words.size(); ++i) {
      if (!std::isnan(r.words[i].firedAt)) continue;
      // The fade-in is linear from 0, so its opacity tells how long ago it began, and the last
      // frame saw it unlit. Only a fade-in that froze as a pause drained, before this frame,
      // has run less than the real time since it began: it reads late by as much.
      const float lit = open->b_TextBlock->text[i]->activeText->alpha();
      if (lit > 0) {
        r.words[i].firedAt = std::isnan(previousFrameAt) ? frameAt - lit * kFadeInMs
                                                         : std::max(previousFrameAt, frameAt - lit * kFadeInMs);
        ++fired;
      }
    }
    if (counting) {
      const double heard = rt.audio().positionMs(kNarrationChannel);
      if (std::isnan(pausedSince) && r.pausesDone < kPauses && heard >= r.lengthMs * (r.pausesDone + 1) / (kPauses + 1)) {
        std::size_t last = 0;
        for (std::size_t i = 0; i < r.words.size(); ++i)
          if (!std::isnan(r.words[i].firedAt) && r.words[i].dueMs > 0) last = i;
        r.lastBeforePause.push_back(last);
        book->readingEvent(app::book::ReadingEvent::PlayPauseTapped);  // Pause
        pausedSince = nowMs();
        r.pauses.push_back({pausedSince, NAN});
      } else if (!std::isnan(pausedSince) && nowMs() - pausedSince >= kPauseMs) {
        book->readingEvent(app::book::ReadingEvent::PlayPauseTapped);  // Play
        r.pauses.back().resumedAt = nowMs();
        r.pausedTotal += r.pauses.back().resumedAt - pausedSince;
        pausedSince = NAN;
        ++r.pausesDone;
      }
    }
    previousFrameAt = frameAt;
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  Mix_UnregisterEffect(kNarrationChannel - 1, &countMixed);
  if (fired < r.words.size()) std::printf("narration drift: only %zu of %zu highlights began\n", fired, r.words.size());
  rt.requestExit();
  return r;
}

// Prints one way of hearing the narration; false when it could time no word.
bool report(const Reading& r, std::span<const app::book::WordRecord> table, const char* how,
            const std::vector<double>& drift) {
  // Words due before the narration starts light up at once by design; they say nothing of drift.
  std::size_t measured = 0, worst = 0, first = 0, last = 0;
  for (std::size_t i = 0; i < drift.size(); ++i) {
    if (r.words[i].dueMs <= 0 || std::isnan(drift[i])) continue;
    if (measured == 0) first = i;
    if (measured == 0 || std::fabs(drift[i] - drift[first]) > std::fabs(drift[worst] - drift[first])) worst = i;
    last = i;
    ++measured;
  }
  std::printf("  %s:\n", how);
  if (measured == 0) {
    std::printf("    no highlight could be timed against the narration\n");
    return false;
  }
  std::printf("    first timed word (%zu) %+.1f ms; before each pause:", first + 1, drift[first]);
  for (std::size_t i : r.lastBeforePause) std::printf(" %+.1f", drift[i]);
  std::printf("; at the end of the page (word %zu) %+.1f ms\n", last + 1, drift[last]);
  const double apart = drift[worst] - drift[first];
  const bool within = std::fabs(apart) <= kWithinMs;
  std::printf("    worst over the page %+.1f ms (word %zu \"%.*s\"), %+.1f ms from the first word's: %s; %zu of %zu words timed\n",
              drift[worst], worst + 1, static_cast<int>(table[worst].name.size()), table[worst].name.data(), apart,
              within ? "within 10 ms" : "MORE than 10 ms", measured, drift.size());
  return true;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  bench::Scratch scratch("drift");
  const bool disk = std::string(std::getenv("SDL_AUDIODRIVER")) == "disk";
  if (disk) {
    setenv("SDL_DISKAUDIOFILE", (scratch.path() + "/output.raw").c_str(), 0);
    outputFile = std::getenv("SDL_DISKAUDIOFILE");
  }
  std::optional<Reading> read = readPage(scratch);
  if (!read) return 1;
  const Reading& r = *read;
  const auto table = app::book::wordTable(r.page);

  std::printf("narration drift, page %d (the longest: %zu words, %.0f ms of narration, timeDelay %.0f ms), SDL_mixer on the "
              "%s audio device in real time, %d pauses of %.0f ms (%d made)\n",
              r.page, r.words.size(), r.lengthMs, r.timeDelay, r.driver.c_str(), kPauses, kPauseMs, r.pausesDone);
  std::printf("  drift = when each highlight begins minus when the narration sounded the place where it is due, in real "
              "time; positive: the voice is ahead of the light. A buffer counts as heard from the moment it is mixed, "
              "over its length.\n");
  const double msPerFrame = 1000.0 / narrationLog.rate;
  std::vector<double> counted(r.words.size(), NAN);
  for (std::size_t i = 0; i < r.words.size(); ++i)
    if (!std::isnan(r.words[i].firedAt))
      counted[i] = r.words[i].firedAt - narrationLog.timeOf(r.words[i].dueMs / msPerFrame, r.narrationBase);
  bool ok = report(r, table, "by the samples mixed on the narration channel (this bench's count)", counted);

  std::size_t lastFired = 0;
  for (std::size_t i = 0; i < r.words.size(); ++i)
    if (!std::isnan(r.words[i].firedAt)) lastFired = i;
  const double real = r.words[lastFired].firedAt - r.readingFrom - r.pausedTotal;
  const double sound = narrationLog.framesBy(r.words[lastFired].firedAt, r.narrationBase) * msPerFrame;
  std::printf("  the narration's clock: %.0f ms of sound in %.0f ms of real time not paused (%.4f)\n", sound, real, sound / real);

  if (disk) {
    const Frames file = readFrames(outputFile);
    const int logged = outputLog.count.load();
    int lined = 0;
    for (int i = 0; i < logged; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const auto at = static_cast<std::size_t>(outputLog.extra[k].fileFrame);
      const auto n = static_cast<std::size_t>(outputLog.frames[k]);
      if (at + n <= file.size() &&
          checksum(reinterpret_cast<const Uint8*>(file.data() + at), n * 4) == outputLog.extra[k].sum)
        ++lined;
    }
    // The first buffer's logged place anchors the whole log to the file.
    const double base = logged > 0 ? static_cast<double>(outputLog.extra[0].fileFrame) : 0;
    std::vector<Gap> gaps;
    for (const PauseCall& p : r.pauses) {
      const double from = outputLog.framesAfter(p.pausedAt, base), to = outputLog.framesAfter(p.resumedAt, base);
      if (std::isnan(from) || std::isnan(to)) break;
      gaps.push_back({static_cast<long long>(from), static_cast<long long>(to)});
    }
    const std::vector<Stretch> stretches = locateNarration(file, r.narration, gaps);
    long long placed = 0, mismatched = 0;
    for (const Stretch& s : stretches) placed += s.frames, mismatched += s.mismatched;
    std::printf("  the written file %s: %zu frames; %d of %d sent buffers found in it at their logged place; the "
                "narration (%zu frames) placed in %zu stretches around %zu pauses, covering %lld frames, %lld of them "
                "differing from the file\n",
                outputFile.c_str(), file.size(), lined, logged, r.narration.size(), stretches.size(), gaps.size(), placed,
                mismatched);
    std::vector<double> written(r.words.size(), NAN);
    if (lined > 0 && lined >= logged - 1 && placed > 0 && mismatched == 0) {
      for (std::size_t i = 0; i < r.words.size(); ++i) {
        if (std::isnan(r.words[i].firedAt)) continue;
        written[i] = r.words[i].firedAt - outputLog.timeOf(fileFrameOf(stretches, r.words[i].dueMs / msPerFrame), base);
      }
    } else {
      std::printf("  the output log does not line up with the file, or the narration is not in it as placed\n");
    }
    ok = report(r, table, "by the written output file (the narration's samples found in it)", written) && ok;
  }
  return ok ? 0 : 1;
}
