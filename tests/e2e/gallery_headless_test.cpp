// The photo booth's library gallery in the real executable, headless, opened from the booth's
// camera popup by an events script and read back through the dump: what its kept thumbnails
// remember across runs, and how the app ends while photos are still decoding.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/media/photos/pixel_image.h"
#include "support/headless_runtime.h"
#include "support/ordinary_user.h"
#include "tests/e2e/child_run.h"
#include "tests/platform/media/photos/hostile_photos.h"
#include "tests/platform/media/media_fixtures.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const json* fieldNamed(const json& node, const std::string& name) {
  if (node.value("field", "") == name) return &node;
  if (node.contains("children"))
    for (const json& child : node["children"])
      if (const json* found = fieldNamed(child, name)) return found;
  return nullptr;
}

// The menu's booth icon, the camera button, its popup's library choice (content units of the
// 512 x 320 content area a 960 x 640 window shows).
const char* const kOpenTheGallery =
    "at 2500 tap 394.24 112\n"
    "at 5000 tap 29.5 291\n"
    "at 5600 tap 67.33 240.4\n";

struct AppRun {
  ChildResult result;
  std::string err;
};

AppRun runApp(const fs::path& dir, const std::string& script, const std::string& asUser = "") {
  std::ofstream(dir / "events.txt") << script;
  std::vector<std::string> argv{PEBBLE_BINARY, "--headless", "--window", "960x640", "--content", PEBBLE_TEST_CONTENT_DIR,
                                "--documents", (dir / "documents").string(), "--temp", (dir / "temp").string(),
                                "--pictures", (dir / "pictures").string(), "--events", (dir / "events.txt").string()};
  if (!asUser.empty()) argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  AppRun run;
  run.result = runChild(argv,
                        {{"SDL_VIDEODRIVER", "offscreen"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"ASAN_OPTIONS", "detect_leaks=0"},  // checked in-process by the other tests
                         {"XDG_CONFIG_HOME", (dir / "config").string()},
                         {"XDG_CACHE_HOME", (dir / "cache").string()}},
                        {"PEBBLE_VIDEO_SERVER", "SDL_RENDER_DRIVER"}, (dir / "stdout.txt").string(), (dir / "stderr.txt").string(),
                        std::chrono::seconds(120));
  run.err = mediatest::bytesOf((dir / "stderr.txt").string());
  return run;
}

// "thumbnail", "unreadable" or "" for the gallery's first tile in the dump.
std::string firstTile(const fs::path& dump) {
  const json tree = json::parse(std::ifstream(dump));
  const json* tile = fieldNamed(tree["root"], "thumb1");
  if (!tile) return "no gallery";
  if (fieldNamed(*tile, "thumbnail")) return "thumbnail";
  if (fieldNamed(*tile, "unreadable")) return "unreadable";
  return "";
}

// As an ordinary user (root reads a file at mode 000): a photo it could not read is decoded
// again once it can be, rather than remembered as not readable for good.
TEST(GalleryHeadless, APhotoMadeReadableShowsAtTheNextOpening) {
  if (std::string why = testsupport::ordinaryUserCannotRun(PEBBLE_BINARY, PEBBLE_TEST_CONTENT_DIR); !why.empty())
    GTEST_SKIP() << why;
  testsupport::TempFolder run;
  const fs::path dir = run.path(), photo = dir / "pictures" / "IMG_0001.jpg";
  fs::create_directories(dir / "pictures");
  std::ofstream(photo, std::ios::binary) << mediatest::jpegOf(mediatest::storedQuarters(64, 48, 1), 64, 48, 1);
  ASSERT_EQ(::chmod(photo.c_str(), 0000), 0);
  testsupport::handToOrdinaryUser(dir);
  // The tile's decode runs on a worker in real time while the headless clock runs ahead: the dump
  // comes late enough for a loaded machine.
  const std::string script = std::string(kOpenTheGallery) + "at 30000 dump " + (dir / "gallery.json").string() + "\nat 30100 exit\n";

  const AppRun locked = runApp(dir, script, testsupport::asOrdinaryUser());
  ASSERT_EQ(locked.result.exitCode, 0) << locked.err;
  EXPECT_EQ(firstTile(dir / "gallery.json"), "unreadable");
  ASSERT_EQ(::chmod(photo.c_str(), 0644), 0);
  const AppRun readable = runApp(dir, script, testsupport::asOrdinaryUser());
  ASSERT_EQ(readable.result.exitCode, 0) << readable.err;
  EXPECT_EQ(firstTile(dir / "gallery.json"), "thumbnail");
}

// Four photos that each take libjpeg seconds (a progressive JPEG of 48 MP in 488 scans) are
// decoding when the app is asked to end: it ends at once, without waiting for them.
TEST(GalleryHeadless, TheAppEndsAtOnceWhilePhotosDecode) {
  testsupport::TempFolder run;
  const fs::path dir = run.path();
  fs::create_directories(dir / "pictures");
  const std::string slow = mediatest::jpegWithManyScans(8000, 6000, 488);
  for (int i = 1; i <= 4; ++i) std::ofstream(dir / "pictures" / ("IMG_000" + std::to_string(i) + ".jpg"), std::ios::binary) << slow;
  const fs::path dump = dir / "gallery.json";
  const AppRun r = runApp(dir, std::string(kOpenTheGallery) + "at 5700 dump " + dump.string() + "\nat 5800 exit\n");
  const auto ended = fs::file_time_type::clock::now();
  ASSERT_EQ(r.result.exitCode, 0) << r.err;
  ASSERT_EQ(firstTile(dump), "") << "the gallery was not up, or its photos already decoded, when the app was asked to end";
  const double endingSeconds = std::chrono::duration<double>(ended - fs::last_write_time(dump)).count();
  EXPECT_LT(endingSeconds, 1.5) << "the app waited for the photos it was decoding";
}

}  // namespace
}  // namespace e2e
