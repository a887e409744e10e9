// Turns all the pages of the book headless and prints the worst frame time of the turns
// (window size as arguments, 1280 800 by default), then loads every page's narration through SDL_mixer the way a page turn does and prints how
// long the event thread was held and how long each decode took to hand its sound over.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/book/book_scene.h"
#include "app/shell/music.h"
#include "app/shell/startup.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/headless_app_config.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1000.0 / 60;
constexpr double kBudgetMs = 33;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Figures {
  double worst = 0, total = 0;
  int frames = 0;
  int worstPage = 0;
  std::vector<double> perPage = std::vector<double>(app::book::kPageCount + 1, 0.0);
  void add(double ms, int page) {
    perPage[page] = std::max(perPage[page], ms);
    if (ms > worst) worst = ms, worstPage = page;
    total += ms;
    ++frames;
  }
};

// The book in the app on the headless runtime; every frame of each turn is timed, the turn's
// touch handling counted into the frame that follows it.
Figures turnPages(const std::string& content, const std::string& docs, int width, int height) {
  const std::unique_ptr<plat::Runtime> opened =
      plat::Runtime::open(app::testing::headlessAppConfig(content, docs, {"Desktop", width, height})).value();
  plat::Runtime& rt = *opened;
  const std::shared_ptr<app::Shell> shell = app::startApp(rt);
  rt.start();
  rt.step(kFrame);
  shell->music.pauseMusic();
  rt.scenes().gotoScene(app::book::kBookScene, plat::Effect::SlideLeft);
  rt.step(1000);

  Figures f;
  for (int page = 2; page <= app::book::kPageCount; ++page) {
    const auto turn = Clock::now();
    rt.input().touch(plat::Phase::Began, 1, 400, 180);
    rt.input().touch(plat::Phase::Moved, 1, 250, 180);
    rt.input().touch(plat::Phase::Ended, 1, 100, 180);
    double carried = msSince(turn);
    // The turn, the start 500 ms later and the first words lighting up.
    for (double t = 0; t < 800; t += kFrame) {
      const auto start = Clock::now();
      rt.step(kFrame);
      f.add(msSince(start) + carried, page);
      carried = 0;
    }
  }
  return f;
}

struct LoadFigures {
  double worstCallMs = 0;     // longest time loadAsync or pump held the calling thread
  double worstHandOverMs = 0; // longest time from asking to having the sound
  int failed = 0;
};

// SDL_mixer on SDL's dummy device, as the app plays on a machine with sound.
LoadFigures loadNarrations(const std::string& content) {
  LoadFigures f;
  auto audio = plat::makeSdlMixerAudio(content);
  for (int page = 1; page <= app::book::kPageCount; ++page) {
    bool done = false;
    plat::SoundId sound = 0;
    const auto asked = Clock::now();
    auto call = Clock::now();
    audio->loadAsync(app::book::narrationPath(page), [&](plat::Result<plat::SoundId> s) {
      sound = s.valueOr(0);
      done = true;
    });
    f.worstCallMs = std::max(f.worstCallMs, msSince(call));
    while (!done && msSince(asked) < 5000) {
      call = Clock::now();
      audio->pump();
      f.worstCallMs = std::max(f.worstCallMs, msSince(call));
      SDL_Delay(1);
    }
    f.worstHandOverMs = std::max(f.worstHandOverMs, msSince(asked));
    if (!sound) ++f.failed;
    audio->release(sound);
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1280, height = argc > 2 ? std::atoi(argv[2]) : 800;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string content = PEBBLE_BENCH_CONTENT_DIR;
  const std::filesystem::path docs = std::filesystem::temp_directory_path() / "pebble-book-bench";
  std::filesystem::create_directories(docs);

  const Figures turns = turnPages(content, docs.string(), width, height);
  std::printf("book page turns (13 swipes, headless, %dx%d): worst frame %.1f ms (turn to page %d), mean %.2f ms over %d frames, budget %.0f ms: %s\n",
              width, height, turns.worst, turns.worstPage, turns.total / std::max(1, turns.frames), turns.frames, kBudgetMs,
              turns.worst <= kBudgetMs ? "within" : "OVER");

  std::printf("worst frame per turn (ms):");
  for (int page = 2; page <= app::book::kPageCount; ++page) std::printf(" %d:%.1f", page, turns.perPage[page]);
  std::printf("\n");

  const LoadFigures loads = loadNarrations(content);
  std::printf("narration loads through SDL_mixer (%d pages): event thread held at most %.2f ms per call; sound handed over at most %.0f ms after asking (start comes at 500 ms); %d failed\n",
              app::book::kPageCount, loads.worstCallMs, loads.worstHandOverMs, loads.failed);
  std::filesystem::remove_all(docs);
  return 0;
}
