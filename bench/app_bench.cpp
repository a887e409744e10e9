// The app as a whole: start-up time to the first drawn menu frame, and resident memory and frame
// times on each of its screens. Headless by default; --window runs it in a real window (the
// X11 driver, under Xvfb on these machines). Every figure comes from a fresh process.
//
//   app_bench startup [--window] [runs]   process start to the first drawn menu frame
//   app_bench screens [--window]          each screen: memory, entry slide, frames while touched
//   app_bench tour [--window] [WxH]       one process through every screen: memory against the menu's
//                                         (in a window of WxH pixels, 1024x640 unless given)

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "app/shell/scene_registry.h"
#include "app/shell/startup.h"
#include "bench/app_launch.h"
#include "platform/display/display_object.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_manager.h"

extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;
constexpr const char* kMenu = "content.page.menu";
constexpr int kTimedFrames = 240;
constexpr int kStrokeFrames = 60;  // one finger down, across the screen and up again, per second

double msBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch()).count();
}

struct Child {
  int status = -1;     // exit code, or -1 when it did not end normally
  std::string output;  // its standard output when captured
};

// Runs this executable again with args; its standard output is captured or passed through.
Child runSelf(const std::vector<std::string>& args, bool capture, long long* spawnedNs = nullptr) {
  std::vector<std::string> all{"/proc/self/exe"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture) {
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
  }
  std::fflush(stdout);
  if (spawnedNs) *spawnedNs = nowNs();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Child child;
  if (capture) {
    close(out[1]);
    if (!failed) {
      char buf[4096];
      for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) child.output.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
  }
  if (failed) return child;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) child.status = WEXITSTATUS(status);
  return child;
}

// One frame of the app's loop; a window's loop is paced by the real clock, a headless one by
// the virtual clock the step advances.
void frame(plat::Runtime& rt) { rt.step(kFrameMs); }

// Frames until the scene change has ended, then some more for loads and entry animations.
void settle(plat::Runtime& rt, bool window, int frames) {
  for (int i = 0; i < 600 && rt.scenes().inTransition(); ++i) {
    frame(rt);
    if (window) SDL_Delay(static_cast<Uint32>(kFrameMs));
  }
  for (int i = 0; i < frames; ++i) {
    frame(rt);
    if (window) SDL_Delay(static_cast<Uint32>(kFrameMs));
  }
}

// Child: the steps main() takes, until the first frame with the menu on it has been drawn;
// prints when that was (steady clock, ns) and how long each step took.
int firstFrame(bool window) {
  const auto entered = SteadyClock::now();
  plat::prepareFirstWindow(!window);
  bench::Scratch scratch("startup");
  plat::RuntimeConfig config = bench::appConfig(!window, scratch);
  const std::unique_ptr<plat::Runtime> opened = plat::Runtime::open(std::move(config)).value();
  plat::Runtime& rt = *opened;
  const auto built = SteadyClock::now();
  app::startApp(rt);
  rt.start();
  const auto started = SteadyClock::now();
  // A window's first frame waits for the menu's images: frames are stepped until it is drawn.
  const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
  while ((rt.framesDrawn() == 0 || rt.scenes().currentName() != kMenu) && SteadyClock::now() < deadline) {
    frame(rt);
    if (window && rt.framesDrawn() == 0) SDL_Delay(1);
  }
  const long long drawnNs = nowNs();
  if (rt.framesDrawn() == 0 || rt.scenes().currentName() != kMenu) return 1;
  const auto drawn = SteadyClock::now();
  const long long enteredNs = std::chrono::duration_cast<std::chrono::nanoseconds>(entered.time_since_epoch()).count();
  std::printf("%lld %lld %.2f %.2f %.2f\n", drawnNs, enteredNs,
              msBetween(entered, built), msBetween(built, started), msBetween(started, drawn));
  rt.requestExit();
  return 0;
}

int startup(bool window, int runs) {
  std::vector<double> total, toMain, runtime, start, draw;
  for (int i = 0; i < runs; ++i) {
    long long spawned = 0;
    Child c = runSelf(window ? std::vector<std::string>{"first-frame", "--window"} : std::vector<std::string>{"first-frame"},
                      true, &spawned);
    long long drawnNs = 0, mainNs = 0;
    double r = 0, s = 0, d = 0;
    if (c.status != 0 || std::sscanf(c.output.c_str(), "%lld %lld %lf %lf %lf", &drawnNs, &mainNs, &r, &s, &d) != 5) {
      std::printf("start-up (%s): the app could not start (exit %d)\n", window ? "window" : "headless", c.status);
      return 1;
    }
    total.push_back(static_cast<double>(drawnNs - spawned) / 1e6);
    toMain.push_back(static_cast<double>(mainNs - spawned) / 1e6);
    runtime.push_back(r);
    start.push_back(s);
    draw.push_back(d);
  }
  std::printf("start-up to the first drawn menu frame, %s, median of %d runs: %.1f ms (fastest %.1f, slowest %.1f)\n",
              window ? "in an X11 window (1024x640)" : "headless (offscreen, 1024x640)", runs,
              bench::percentile(total, 0.5), bench::percentile(total, 0), bench::percentile(total, 1));
  std::printf("  of which: exec and libraries to main %.1f ms, runtime (SDL, renderer, audio, players) %.1f ms, "
              "start (settings, tune, menu) %.1f ms, first frame %.1f ms\n",
              bench::percentile(toMain, 0.5), bench::percentile(runtime, 0.5), bench::percentile(start, 0.5),
              bench::percentile(draw, 0.5));
  return 0;
}

// Child: the menu, then one screen reached through the scene manager as the menu's icons reach
// it; prints one row: memory on the menu and on the screen, the entry slide's worst frame, and
// frame times while one finger strokes across the middle of the screen.
int screen(const std::string& name, bool window) {
  bench::Scratch scratch("screen");
  const std::unique_ptr<plat::Runtime> opened = plat::Runtime::open(bench::appConfig(!window, scratch)).value();
  plat::Runtime& rt = *opened;
  app::startApp(rt);
  rt.start();
  settle(rt, window, 30);
  const long menuKb = bench::residentKb();

  double slideWorst = 0;
  if (name != kMenu) {
    if (!rt.scenes().gotoScene(name, plat::Effect::SlideLeft)) return 1;
    for (int i = 0; i < 600 && rt.scenes().inTransition(); ++i) {
      const auto t0 = SteadyClock::now();
      frame(rt);
      (void)rt.capture({0, 0, 1, 1});
      slideWorst = std::max(slideWorst, msBetween(t0, SteadyClock::now()));
      if (window) SDL_Delay(static_cast<Uint32>(kFrameMs));
    }
  }
  // A second: long enough for the book's reading to have begun 500 ms after the page was built.
  settle(rt, window, 60);
  const long screenKb = bench::residentKb();

  const plat::Viewport& vp = rt.config().viewport;
  const float y = vp.contentHeight * 0.55f, x0 = vp.contentWidth * 0.3f, x1 = vp.contentWidth * 0.7f;
  std::vector<double> frames;
  auto next = SteadyClock::now();
  for (int i = 0; i < kTimedFrames; ++i) {
    const int k = i % kStrokeFrames;
    const float x = x0 + (x1 - x0) * static_cast<float>(k) / (kStrokeFrames - 1);
    const auto t0 = SteadyClock::now();
    const plat::Phase phase = k == 0 ? plat::Phase::Began : k == kStrokeFrames - 1 ? plat::Phase::Ended : plat::Phase::Moved;
    rt.input().touch(phase, 1, x, y);
    plat::markFrameDirty();
    frame(rt);
    // Reading one pixel back waits until the GL queue has really been drawn.
    (void)rt.capture({0, 0, 1, 1});
    frames.push_back(msBetween(t0, SteadyClock::now()));
    if (window) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  const std::string stayed = rt.scenes().currentName() == name ? "" : "  (the strokes led to " + rt.scenes().currentName() + ")";
  char slide[16] = "     -";
  if (name != kMenu) std::snprintf(slide, sizeof slide, "%6.1f", slideWorst);
  std::printf("%-26s %7.1f %7.1f %+7.1f   %s   %6.2f %6.2f %6.2f%s\n", name.c_str(), menuKb / 1024.0,
              screenKb / 1024.0, (screenKb - menuKb) / 1024.0, slide, bench::percentile(frames, 0.5),
              bench::percentile(frames, 0.99), bench::percentile(frames, 1), stayed.c_str());
  rt.requestExit();
  return 0;
}

int screens(bool window) {
  std::printf("screens, %s, 1024x640: resident memory (MB) after the menu and after reaching the screen and settling;\n"
              "  worst frame of the 400 ms entry slide from the menu; frame times over %d frames while one finger\n"
              "  strokes across the middle (%d frames a stroke), every frame drawn (only what the stroke changed),\n"
              "  each frame read back so its drawing is really done\n",
              window ? "in an X11 window" : "headless (offscreen)", kTimedFrames, kStrokeFrames);
  std::printf("%-26s %7s %7s %7s   %6s   %6s %6s %6s\n", "screen", "menu", "screen", "delta", "slide", "median", "p99", "worst");
  int failures = 0;
  for (const app::ScreenRow* row : app::screenRows()) {
    const std::string name(row->scene);
    std::vector<std::string> args{"screen", name};
    if (window) args.push_back("--window");
    Child c = runSelf(args, false);
    if (c.status != 0) {
      std::printf("%-26s could not run (exit %d)\n", name.c_str(), c.status);
      ++failures;
    }
  }
  return failures ? 1 : 0;
}

// One process visits every screen from the menu and comes back; each screen's memory a second
// after it is reached, and what the visits leave resident (textures of screens no longer shown
// must go), against the menu's own figure.
int tour(bool window, const std::string& size) {
  bench::Scratch scratch("tour");
  const std::unique_ptr<plat::Runtime> opened = plat::Runtime::open(bench::appConfig(!window, scratch, size)).value();
  plat::Runtime& rt = *opened;
  app::startApp(rt);
  rt.start();
  settle(rt, window, 60);
  const long menuKb = bench::residentKb();
  long peakKb = menuKb;
  std::string peakAt = kMenu;
  for (const app::ScreenRow* row : app::screenRows()) {
    const std::string name(row->scene);
    if (name == kMenu) continue;
    if (!rt.scenes().gotoScene(name, plat::Effect::SlideLeft)) return 1;
    settle(rt, window, 60);
    const long kb = bench::residentKb();
    std::printf("  %-26s %+7.1f MB\n", name.c_str(), (kb - menuKb) / 1024.0);
    if (kb > peakKb) {
      peakKb = kb;
      peakAt = name;
    }
    rt.scenes().gotoScene(kMenu, plat::Effect::SlideRight);
    settle(rt, window, 30);
  }
  settle(rt, window, 60);
  const long endKb = bench::residentKb();
  const plat::RenderStats st = rt.renderer().stats();
  const plat::Viewport& vp = rt.config().viewport;
  std::printf("tour of every screen, %s, %dx%d: menu %.1f MB, peak %.1f MB (+%.1f, on %s), back on the menu %.1f MB (+%.1f); "
              "textures held at the end %.1f MB\n",
              window ? "in an X11 window" : "headless", vp.pixelWidth, vp.pixelHeight, menuKb / 1024.0, peakKb / 1024.0,
              (peakKb - menuKb) / 1024.0, peakAt.c_str(), endKb / 1024.0, (endKb - menuKb) / 1024.0, static_cast<double>(st.textureBytes) / (1 << 20));
  rt.requestExit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool window = std::find(args.begin(), args.end(), "--window") != args.end();
  if (!window) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string command = args.empty() ? "" : args[0];
  if (command == "first-frame") return firstFrame(window);
  if (command == "screen" && args.size() >= 2) return screen(args[1], window);
  if (command == "startup") {
    int runs = 5;
    for (std::size_t i = 1; i < args.size(); ++i)
      if (args[i] != "--window") runs = std::max(1, std::atoi(args[i].c_str()));
    return startup(window, runs);
  }
  if (command == "screens") return screens(window);
  if (command == "tour") {
    std::string size;
    for (std::size_t i = 1; i < args.size(); ++i)
      if (args[i] != "--window") size = args[i];
    return tour(window, size);
  }
  std::fprintf(stderr, "usage: app_bench startup [--window] [runs] | screens [--window] | tour [--window] [WxH]\n");
  return 2;
}
