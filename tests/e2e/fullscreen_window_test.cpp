// Full screen on an X display with no window manager (a bare Xvfb, a kiosk session): nobody
// answers a full-screen request there, so the window is made to cover the display itself. Run
// through the real executable on GL and on SDL's software renderer.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/media/photos/pixel_image.h"
#include "support/headless_runtime.h"
#include "tests/e2e/child_run.h"
#include "tests/e2e/xvfb_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(FullScreenWindow, WithoutAWindowManagerTheMenuCoversTheWholeDisplay) {
  const std::optional<std::string> xvfbBinary = findOnPath("Xvfb");
  if (!xvfbBinary) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer xvfb(*xvfbBinary);
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  for (const char* driver : {"opengl", "software"}) {
    SCOPED_TRACE(driver);
    const fs::path dir = testing::TempDir() + "pebble-fullscreen-" + driver;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path events = dir / "events.txt";
    std::ofstream(events) << "at 1500 screenshot " << (dir / "menu.png").string() << "\nat 1600 exit\n";
    const ChildResult result = runChild(
        {PEBBLE_BINARY, "--fullscreen", "--content", PEBBLE_TEST_CONTENT_DIR, "--documents", (dir / "documents").string(),
         "--temp", (dir / "temp").string(), "--pictures", (dir / "pictures").string(), "--events", events.string()},
        {{"SDL_VIDEODRIVER", "x11"},
         {"DISPLAY", xvfb.display()},
         {"SDL_RENDER_DRIVER", driver},
         {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
         {"LIBGL_ALWAYS_SOFTWARE", "1"},
         {"SDL_AUDIODRIVER", "dummy"},
         {"ASAN_OPTIONS", "detect_leaks=0"}},  // the GL driver's own allocations outlive the process
        {"PEBBLE_VIDEO_SERVER"}, (dir / "stdout.txt").string(), (dir / "stderr.txt").string(), std::chrono::seconds(60));
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.exitCode, 0);
    auto shot = plat::loadImageDefensively((dir / "menu.png").string()).valueOr(nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width, 1280);
    EXPECT_EQ(shot->height, 800);
    // The menu's picture fills the display to its edges: no black band, no corner left unpainted.
    int black = 0, seen = 0;
    for (int y = 0; y < shot->height; y += 20)
      for (int x = 0; x < shot->width; x += 20, ++seen)
        if ((shot->at(x, y) & 0xFFFFFF00u) == 0) ++black;
    EXPECT_EQ(black, 0) << "of " << seen;
  }
}

}  // namespace
}  // namespace e2e
