// Frame time on the colouring screen while a finger paints, with 0, 10,000 and 100,000 paint
// objects already in the paint layer; headless, 480 x 320 content at two pixels a unit.
// Every frame adds one dot and one segment, as a moving finger does. Prints the figures and
// whether the 100,000 figure stays within 1.25 times the empty one and under 16 ms.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/colouring/colouring_scene.h"
#include "app/colouring/slidercolor_scene.h"
#include "app/shell/startup.h"
#include "platform/display/group.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/headless_app_config.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr int kMovesPerStroke = 47;  // a stroke of 47 moves makes 50 paint objects
constexpr int kTimedFrames = 240;
constexpr int kRounds = 3;

struct Figures {
  double medianMs, meanMs, worstMs;
};

class Bench {
 public:
  explicit Bench(const std::string& scratch) {
    rt_ =
        plat::Runtime::open(app::testing::headlessAppConfig(PEBBLE_BENCH_CONTENT_DIR, scratch, {"iPhone3,1", 960, 640}))
            .value();
    app::startApp(*rt_);
    rt_->start();
    rt_->step(kFrameMs);
    rt_->scenes().gotoScene(app::colouring::kColouringScene, plat::Effect::None);
    for (int i = 0; i < 60 && rt_->scenes().inTransition(); ++i) rt_->step(kFrameMs);
    screen_ = dynamic_cast<app::colouring::ColouringScene*>(rt_->scenes().current());
  }
  bool ready() const { return screen_ != nullptr; }
  std::size_t paintObjects() const { return screen_->ui().paintGroup->numChildren(); }
  std::string driver() { return rt_->renderer().driverName(); }

  // Empties the paint layer through the Clear button, then paints strokes until it holds n objects.
  void fill(std::size_t n) {
    const plat::Bounds clear = screen_->ui().Clear->contentBounds();
    rt_->tap((clear.xMin + clear.xMax) / 2, (clear.yMin + clear.yMax) / 2);
    int stroke = 0;
    while (paintObjects() + kMovesPerStroke + 3 <= n) {
      touch(plat::Phase::Began, stroke, 0);
      for (int i = 1; i <= kMovesPerStroke; ++i) touch(plat::Phase::Moved, stroke, i);
      touch(plat::Phase::Ended, stroke, kMovesPerStroke);
      ++stroke;
    }
    while (paintObjects() < n) {
      touch(plat::Phase::Began, stroke, 0);
      if (paintObjects() < n) touch(plat::Phase::Ended, stroke, 0);
      ++stroke;
    }
    for (int i = 0; i < 5; ++i) rt_->step(kFrameMs);  // the layer's cache is built here, untimed
  }

  // Frames with a finger moving on the picture: one new dot and segment each.
  Figures paintFrames() {
    touch(plat::Phase::Began, 9999, 0);
    std::vector<double> ms;
    for (int f = 1; f <= kTimedFrames; ++f) {
      touch(plat::Phase::Moved, 9999, f);
      auto t0 = std::chrono::steady_clock::now();
      rt_->step(kFrameMs);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    touch(plat::Phase::Ended, 9999, kTimedFrames);
    rt_->step(kFrameMs);
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    return {ms[ms.size() / 2], sum / static_cast<double>(ms.size()), ms.back()};
  }

 private:
  // A point of stroke s after i moves: loops that wander over the middle of the picture.
  void touch(plat::Phase phase, int s, int i) {
    const plat::Bounds b = screen_->pictureBounds();
    const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    const float r = 20 + static_cast<float>(s % 7) * 6;
    const float a = static_cast<float>(s) * 0.7f + static_cast<float>(i) * 0.13f;
    const float ox = std::sin(static_cast<float>(s) * 1.3f) * 30, oy = std::cos(static_cast<float>(s) * 0.9f) * 30;
    rt_->input().touch(phase, 1, cx + ox + r * std::cos(a), cy + oy + r * std::sin(a));
  }

  std::unique_ptr<plat::Runtime> rt_;
  app::colouring::ColouringScene* screen_ = nullptr;
};

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string scratch =
      (std::filesystem::temp_directory_path() / ("pebble-paint-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(scratch);
  int rc = 0;
  {
    Bench bench(scratch);
    if (!bench.ready()) {
      std::fprintf(stderr, "paint_bench: the colouring screen did not open\n");
      rc = 1;
    } else {
      std::printf("paint_bench: renderer %s, content scale 2, %d painting frames a figure, %d rounds\n",
                  bench.driver().c_str(), kTimedFrames, kRounds);
      // The sizes take turns over several rounds, so a change in the machine's load between
      // them weighs on every size alike; each figure is the median of its rounds' medians.
      const std::size_t sizes[] = {0, 10000, 100000};
      std::vector<double> roundMedians[3];
      for (int round = 1; round <= kRounds; ++round)
        for (int k = 0; k < 3; ++k) {
          bench.fill(sizes[k]);
          const std::size_t held = bench.paintObjects();
          const Figures f = bench.paintFrames();
          std::printf("  round %d, %6zu paint objects: frame median %.3f ms, mean %.3f ms, worst %.3f ms\n", round,
                      held, f.medianMs, f.meanMs, f.worstMs);
          roundMedians[k].push_back(f.medianMs);
        }
      std::vector<double> medians;
      for (int k = 0; k < 3; ++k) {
        std::sort(roundMedians[k].begin(), roundMedians[k].end());
        medians.push_back(roundMedians[k][roundMedians[k].size() / 2]);
        std::printf("  %6zu paint objects: %.3f ms a painting frame\n", sizes[k], medians.back());
      }
      const double ratio = medians[2] / medians[0];
      const bool holds = ratio <= 1.25 && medians[2] < 16;
      // A figure over its limit is reported, not failed: a benchmark fails only when it cannot run.
      std::printf("  100,000 / 0 = %.3f (limit 1.25), 100,000 figure %.3f ms (limit 16): %s\n", ratio, medians[2],
                  holds ? "holds" : "DOES NOT HOLD");
    }
  }
  std::filesystem::remove_all(scratch);
  return rc;
}
