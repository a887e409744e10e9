// The pebblelite executable itself: options, --events scripts, and a launch that remembers.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/system/json_store.h"
#include "tests/app/shell/app_harness.h"

namespace app {
namespace {

using testing::TempFolder;

struct RunResult {
  int code;
  std::string out;  // stdout and stderr together
};

RunResult runApp(const std::string& args) {
  // The child's exit code is what is checked here; leaks are checked in-process by the other tests.
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '") +
                          PEBBLE_BINARY + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, ""};
  std::string out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string headless(const TempFolder& docs) {
  return "--headless --content '" PEBBLE_TEST_CONTENT_DIR "' --documents '" + docs.str() + "' --temp '" +
         docs.file("tmp") + "' --pictures '" + docs.file("pictures") + "' --video-server http://127.0.0.1:9/ ";
}

const plat::Json* findField(const plat::Json& node, const std::string& field) {
  if (node.value("field", "") == field) return &node;
  if (node.contains("children"))
    for (const plat::Json& c : node["children"])
      if (const plat::Json* found = findField(c, field)) return found;
  return nullptr;
}

TEST(CommandLineTest, HelpVersionAndBadOptions) {
  const RunResult help = runApp("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--video-server URL"), std::string::npos);
  const RunResult version = runApp("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_NE(version.out.find("pebblelite " PEBBLE_VERSION), std::string::npos);
  const std::pair<const char*, const char*> bad[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--screen 12", "--screen wants WxH"},
      {"--events", "--events wants a value"},
  };
  for (const auto& [args, message] : bad) {
    SCOPED_TRACE(args);
    const RunResult r = runApp(args);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
  }
}

TEST(CommandLineTest, AMalformedScriptLineIsNamedAndFails) {
  TempFolder docs("cli");
  docs.write("events.txt", "at 10 tap 1 2\n\nat 20 jump 3 4\n");
  const RunResult r = runApp(headless(docs) + "--events '" + docs.file("events.txt") + "'");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("events.txt:3:"), std::string::npos) << r.out;
  EXPECT_FALSE(docs.exists("pebblelite.json")) << "nothing ran";
}

TEST(CommandLineTest, ARefusedVideoServerIsReportedAtStart) {
  TempFolder docs("cli");
  docs.write("events.txt", "at 100 quit\n");
  const RunResult r = runApp(headless(docs) + "--video-server 'ftp://example.org/' --events '" +
                             docs.file("events.txt") + "'");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("ftp://example.org/"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("videos will not play"), std::string::npos) << r.out;
}

// Mute on the menu, end through the exit event, start again: the new launch comes up muted.
TEST(CommandLineTest, MutedThenExitedComesBackMuted) {
  TempFolder docs("cli");
  // A 1024x640 desktop window: a 512 x 320 content area, the toggle at (483.5, 28.5).
  docs.write("mute.txt", "at 300 tap 483.5 28.5\nat 400 exit\n");
  docs.write("look.txt", "at 300 dump " + docs.file("menu.json") + "\nat 400 quit\n");
  const RunResult first = runApp(headless(docs) + "--window 1024x640 --events '" + docs.file("mute.txt") + "'");
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(docs.read("pebblelite.json"), R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");

  const RunResult second = runApp(headless(docs) + "--window 1024x640 --events '" + docs.file("look.txt") + "'");
  ASSERT_EQ(second.code, 0) << second.out;
  const std::optional<plat::Json> dump = plat::decodeJson(docs.read("menu.json"), 64);
  ASSERT_TRUE(dump.has_value()) << second.out;
  EXPECT_EQ((*dump)["scene"], "content.page.menu");
  const plat::Json* on = findField((*dump)["root"], "audio_on");
  ASSERT_NE(on, nullptr);
  EXPECT_EQ((*on)["alpha"], 0) << "the sound-on image is transparent: muted";
}

}  // namespace
}  // namespace app
