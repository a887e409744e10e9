// The photo booth's library gallery in the real executable and a real X window: opened from the
// booth's camera popup by an events script over a library with a portrait phone photo and a
// broken file, read back through the dump and a screenshot as a parent would see it.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/media/photos/pixel_image.h"
#include "platform/render/viewport.h"
#include "support/headless_runtime.h"
#include "tests/e2e/child_run.h"
#include "tests/e2e/screen_pixels.h"
#include "tests/e2e/xvfb_server.h"
#include "tests/platform/media/photos/photo_samples.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The window: 960 x 640 pixels show the 512 x 320 fill content area at scale 2.
constexpr int kWindowW = 960, kWindowH = 640;

// The object whose field is name anywhere in the dump's tree, or null.
const json* fieldNamed(const json& node, const std::string& name) {
  if (node.value("field", "") == name) return &node;
  if (node.contains("children"))
    for (const json& child : node["children"])
      if (const json* found = fieldNamed(child, name)) return found;
  return nullptr;
}

TEST(GalleryWindow, TheBoothsLibraryShowsTilesMarksTheBrokenFileAndPutsAPortraitPhotoUpright) {
  const auto xvfbBinary = findOnPath("Xvfb");
  if (!xvfbBinary) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer xvfb(*xvfbBinary);
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not report a display";

  testsupport::TempFolder run;
  const fs::path dir = run.path(), pictures = dir / "pictures";
  fs::create_directories(pictures);
  // A phone held upright: the sensor's 640 x 480 stored turned, EXIF orientation 6; the newest.
  std::ofstream(pictures / "IMG_0001.jpg", std::ios::binary)
      << mediatest::jpegOf(mediatest::storedQuarters(640, 480, 6), 640, 480, 6);
  std::ofstream(pictures / "IMG_0000.jpg", std::ios::binary) << "a photo cut off before its first byte of picture";
  fs::last_write_time(pictures / "IMG_0000.jpg", fs::last_write_time(pictures / "IMG_0001.jpg") - std::chrono::seconds(60));

  const fs::path events = dir / "events.txt";
  std::ofstream(events) << "at 2500 tap 394.24 112\n"      // the menu's booth icon
                           "at 5000 tap 29.5 291\n"         // the camera button raises the popup
                           "at 5600 tap 67.33 240.4\n"      // its library choice
                           "at 8000 dump " << (dir / "gallery.json").string() << "\n"
                           "at 8100 tap 97.4 115.97\n"      // the first tile
                           "at 11000 dump " << (dir / "booth.json").string() << "\n"
                           "at 11100 screenshot " << (dir / "booth.png").string() << "\n"
                           "at 11200 exit\n";
  const ChildResult result = runChild(
      {PEBBLE_BINARY, "--window", std::to_string(kWindowW) + "x" + std::to_string(kWindowH), "--content",
       PEBBLE_TEST_CONTENT_DIR, "--documents", (dir / "documents").string(), "--temp", (dir / "temp").string(),
       "--pictures", pictures.string(), "--events", events.string()},
      {{"SDL_VIDEODRIVER", "x11"},
       {"DISPLAY", xvfb.display()},
       {"LIBGL_ALWAYS_SOFTWARE", "1"},
       {"SDL_AUDIODRIVER", "dummy"},
       {"ASAN_OPTIONS", "detect_leaks=0"},  // the GL driver's own allocations outlive the process
       {"XDG_CONFIG_HOME", (dir / "config").string()},
       {"XDG_CACHE_HOME", (dir / "cache").string()}},
      {"PEBBLE_VIDEO_SERVER", "SDL_RENDER_DRIVER"}, (dir / "stdout.txt").string(), (dir / "stderr.txt").string(),
      std::chrono::seconds(90));
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitCode, 0);

  const json gallery = json::parse(std::ifstream(dir / "gallery.json"));
  EXPECT_EQ(gallery.value("scene", ""), "content.page.photobooth");
  const json* photo = fieldNamed(gallery["root"], "thumb1");
  const json* broken = fieldNamed(gallery["root"], "thumb2");
  ASSERT_NE(photo, nullptr) << "the gallery is not up";
  ASSERT_NE(broken, nullptr) << "the broken file has no tile";
  EXPECT_NE(fieldNamed(*photo, "thumbnail"), nullptr);
  EXPECT_NE(fieldNamed(*broken, "unreadable"), nullptr);
  EXPECT_TRUE(fs::is_directory(dir / "cache/pebblelite/thumbnails"));

  const json booth = json::parse(std::ifstream(dir / "booth.json"));
  EXPECT_EQ(fieldNamed(booth["root"], "modalPicker"), nullptr) << "the gallery did not close";
  const json* capture = fieldNamed(booth["root"], "Capture");
  ASSERT_NE(capture, nullptr) << "no photo in the work area";
  auto shot = plat::loadImageDefensively((dir / "booth.png").string()).valueOr(nullptr);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width, kWindowW);
  // The photo's box on screen, read back in the quarters' order: upright, red at the top left.
  const json& b = (*capture)["bounds"];
  const plat::Viewport vp = shownViewport(booth);
  const plat::Point from = vp.toPixels({b["xMin"].get<float>(), b["yMin"].get<float>()});
  const plat::Point to = vp.toPixels({b["xMax"].get<float>(), b["yMax"].get<float>()});
  plat::PixelImage onScreen;
  onScreen.width = static_cast<int>(to.x - from.x);
  onScreen.height = static_cast<int>(to.y - from.y);
  for (int y = 0; y < onScreen.height; ++y)
    for (int x = 0; x < onScreen.width; ++x) onScreen.rgba.push_back(shot->at(static_cast<int>(from.x) + x, static_cast<int>(from.y) + y));
  EXPECT_EQ(mediatest::uprightProblem(onScreen), "");
}

}  // namespace
}  // namespace e2e
