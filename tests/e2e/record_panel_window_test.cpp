// The record panel in a real window (Xvfb), where the app records through SDL's capture device:
// it offers to record only when there is something to record with. SDL's dummy driver has a
// capture device (it hears silence); a driver that does not exist has none; and a temporary
// folder open to others is refused at start, which turns recording off for the run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/child_run.h"
#include "tests/e2e/xvfb_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The alpha of the first node of that field in a dump's display tree; -1 when there is none.
double alphaOf(const json& node, const std::string& field) {
  if (!node.is_object()) return -1;
  if (node.value("field", "") == field) return node.value("alpha", -1.0);
  if (node.contains("children"))
    for (const json& c : node["children"])
      if (const double a = alphaOf(c, field); a >= 0) return a;
  return -1;
}

// A 1024 x 640 window shows the 512 x 320 content area at scale 2: the menu's book at
// (261, 106), the bar's Recording icon at (384, 300), the panel's record spot at (256, 244).
// The panel is dumped once open and again after a tap on record, which stops the take at 7200.
std::string script(const fs::path& dir) {
  return "at 3000 tap 261 106\n"
         "at 5000 tap 384 300\n"
         "at 5600 dump " + (dir / "panel.json").string() + "\n"
         "at 5800 tap 256 244\n"
         "at 7000 dump " + (dir / "take.json").string() + "\n"
         "at 7200 tap 256 244\n"
         "at 7600 exit\n";
}

TEST(RecordPanelWindow, OffersToRecordOnlyWithACaptureDeviceAndATemporaryFolderOfItsOwn) {
  const std::optional<std::string> xvfbBinary = findOnPath("Xvfb");
  if (!xvfbBinary) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer xvfb(*xvfbBinary);
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  struct Case {
    const char* name;
    const char* audioDriver;
    mode_t tempMode;
    bool records;
  };
  for (const Case c : {Case{"a capture device", "dummy", 0700, true},
                       Case{"no capture device", "no-such-driver", 0700, false},
                       Case{"the temporary folder open to others", "dummy", 0755, false}}) {
    SCOPED_TRACE(c.name);
    const fs::path dir = ::testing::TempDir() + "pebble-record-panel-" + std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir / "temp");
    ::chmod((dir / "temp").c_str(), c.tempMode);
    std::ofstream(dir / "events.txt") << script(dir);
    const ChildResult result = runChild(
        {PEBBLE_BINARY, "--window", "1024x640", "--content", PEBBLE_TEST_CONTENT_DIR, "--documents",
         (dir / "documents").string(), "--temp", (dir / "temp").string(), "--pictures", (dir / "pictures").string(),
         "--video-server", "http://127.0.0.1:9/", "--events", (dir / "events.txt").string()},
        {{"SDL_VIDEODRIVER", "x11"},
         {"DISPLAY", xvfb.display()},
         {"LIBGL_ALWAYS_SOFTWARE", "1"},
         {"SDL_AUDIODRIVER", c.audioDriver},
         {"ASAN_OPTIONS", "detect_leaks=0"}},  // the GL driver's own allocations outlive the process
        {"PEBBLE_VIDEO_SERVER", "SDL_RENDER_DRIVER"}, (dir / "stdout.txt").string(), (dir / "stderr.txt").string(),
        std::chrono::seconds(90));
    const std::string out = slurp(dir / "stdout.txt"), err = slurp(dir / "stderr.txt");
    ASSERT_FALSE(result.timedOut) << err;
    ASSERT_EQ(result.exitCode, 0) << err;
    const json panel = json::parse(slurp(dir / "panel.json"), nullptr, false);
    const json take = json::parse(slurp(dir / "take.json"), nullptr, false);
    ASSERT_TRUE(panel.is_object() && take.is_object()) << err;

    const double off = c.records ? 0 : 1;
    EXPECT_EQ(alphaOf(panel["root"], "record_off"), off);
    EXPECT_EQ(alphaOf(panel["root"], "no_microphone"), off);
    EXPECT_EQ(alphaOf(take["root"], "record_stop"), 1 - off);
    EXPECT_EQ(alphaOf(take["root"], "record_status"), 1 - off);
    EXPECT_EQ(out.find("Recording\n") != std::string::npos, c.records) << out;
    EXPECT_EQ(fs::exists(dir / "temp" / "page1.aif"), c.records);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace e2e
