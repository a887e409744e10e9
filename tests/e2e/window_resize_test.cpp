// Making the window larger and smaller, and full screen on and off, while a child paints: the
// real executable under Xvfb on GL (as it starts with no renderer asked for) and on SDL's
// software renderer, its window changed from outside with Xlib as a window manager changes it (a
// maximise, full screen, which on a display without a window manager is the window covering it,
// a drag of its corner). The app lives through all of it, the stroke goes on, and at the last
// size the window shows exactly the frame the app holds.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/media/photos/pixel_image.h"
#include "tests/e2e/window_run.h"

namespace e2e {
namespace {

// Content units: every window here shows the 512 x 320 area (fill scaling).
struct Pt {
  float x, y;
};
constexpr Pt kMenuColouring{337.92f, 257.36f};
constexpr Pt kChooserPreview{271.36f, 132.8f};
constexpr Pt kSwatch4{108.71f, 290.18f};  // rgb 168, 10, 13
constexpr int kPaint[3] = {168, 10, 13};

constexpr double kStrokeBeganMs = 7200, kStrokeEndedMs = 19000;

std::string at(double ms, const std::string& command) {
  return "at " + std::to_string(static_cast<long>(ms)) + " " + command + "\n";
}

std::string touch(const char* phase, Pt p) {
  return std::string("touch ") + phase + " 1 " + std::to_string(p.x) + " " + std::to_string(p.y);
}

// Into the colouring screen, then one long stroke to and fro over the picture while the window
// changes; when it has ended, the frame is photographed.
std::string paintingScript(const fs::path& dir) {
  std::string s = at(3000, "tap " + std::to_string(kMenuColouring.x) + " " + std::to_string(kMenuColouring.y)) +
                  at(4700, "tap " + std::to_string(kChooserPreview.x) + " " + std::to_string(kChooserPreview.y)) +
                  at(6900, "tap " + std::to_string(kSwatch4.x) + " " + std::to_string(kSwatch4.y));
  auto along = [](double t) { return Pt{255 + 85 * static_cast<float>(std::sin(t / 900)), 155 + 45 * static_cast<float>(std::sin(t / 370))}; };
  s += at(kStrokeBeganMs, touch("began", along(kStrokeBeganMs)));
  s += at(kStrokeBeganMs + 100, "dump " + (dir / "stroke.json").string());
  for (double t = kStrokeBeganMs + 40; t < kStrokeEndedMs; t += 40) s += at(t, touch("moved", along(t)));
  s += at(kStrokeEndedMs, touch("ended", along(kStrokeEndedMs)));
  s += at(20000, "screenshot " + (dir / "final.png").string());
  s += at(23000, "exit");
  return s;
}

struct Place {
  int x, y, w, h;
};

// From the 1024 x 640 window it opens in: taller, wider, maximised, smaller, full screen and out
// again, then a corner dragged in and out (sizes in quick succession), and a last size of its own.
const Place kChanges[] = {{100, 20, 900, 760}, {40, 25, 1200, 750}, {0, 0, 1280, 800}, {200, 150, 800, 500},
                          {0, 0, 1280, 800},   {128, 80, 1024, 640}};
constexpr Place kLast{0, 0, 860, 540};

struct Seen {
  bool stroke = false, finalShot = false;
  int shotWidth = 0, shotHeight = 0;
  long differing = -1;
};

void changeTheWindow(const Outside& o, const fs::path& dir, Seen& seen) {
  if (!(seen.stroke = o.waitFor(dir / "stroke.json"))) return;
  auto place = [&](const Place& p) {
    XMoveResizeWindow(o.display, o.window, p.x, p.y, static_cast<unsigned>(p.w), static_cast<unsigned>(p.h));
    XSync(o.display, False);
  };
  for (const Place& p : kChanges) {
    place(p);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  for (int drag = 0; drag < 2; ++drag)
    for (int step = -45; step <= 45; ++step) {
      const int in = 45 - std::abs(step);
      place({128, 80, 1024 - 8 * in, 640 - 5 * in});
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
  place(kLast);
  if (!(seen.finalShot = o.waitFor(dir / "final.png"))) return;
  const auto shot = plat::loadImageDefensively((dir / "final.png").string()).valueOr(nullptr);
  if (!shot) return;
  seen.shotWidth = shot->width;
  seen.shotHeight = shot->height;
  seen.differing = windowDiffers(o.display, o.window, *shot);
}

int paintPixels(const plat::PixelImage& img) {
  int n = 0;
  for (std::uint32_t px : img.rgba) {
    const int r = static_cast<int>(px >> 24), g = static_cast<int>((px >> 16) & 0xFF), b = static_cast<int>((px >> 8) & 0xFF);
    if (std::abs(r - kPaint[0]) <= 12 && std::abs(g - kPaint[1]) <= 12 && std::abs(b - kPaint[2]) <= 12) ++n;
  }
  return n;
}

class WindowResize : public testing::TestWithParam<Drawing> {};

TEST_P(WindowResize, ThePaintingAppLivesThroughEverySizeAndShowsItsFrameAtTheLast) {
  const std::optional<std::string> xvfbBinary = findOnPath("Xvfb");
  if (!xvfbBinary) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer xvfb(*xvfbBinary);
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  const fs::path dir = testing::TempDir() + "pebble-resize-" + std::to_string(static_cast<int>(GetParam()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "events.txt") << paintingScript(dir);

  Seen seen;
  const WindowRun run = runWhileChangingTheWindow(
      xvfb, GetParam(), dir, {"--window", "1024x640", "--events", (dir / "events.txt").string()},
      [&](const Outside& o) { changeTheWindow(o, dir, seen); }, std::chrono::seconds(120));
  ASSERT_FALSE(run.result.timedOut) << run.stderrText;
  ASSERT_EQ(run.result.exitCode, 0) << "the app did not live through the changes:\n" << run.stderrText;
  EXPECT_EQ(run.stderrText.find("X Error"), std::string::npos) << run.stderrText;
  ASSERT_TRUE(seen.stroke) << "the stroke never began";
  ASSERT_TRUE(seen.finalShot) << "no screenshot after the changes";
  EXPECT_EQ(seen.shotWidth, kLast.w);
  EXPECT_EQ(seen.shotHeight, kLast.h);
  EXPECT_EQ(seen.differing, 0) << "the window does not show the frame the app holds";
  const auto shot = plat::loadImageDefensively((dir / "final.png").string()).valueOr(nullptr);
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(paintPixels(*shot), 2000) << "the stroke left next to no paint";
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowResize, testing::Values(Drawing::DefaultGl, Drawing::Software),
                         [](const testing::TestParamInfo<Drawing>& p) {
                           return p.param == Drawing::DefaultGl ? std::string("DefaultGl") : std::string("Software");
                         });

}  // namespace
}  // namespace e2e
