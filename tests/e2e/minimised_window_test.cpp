// Minimising the window while the book reads: the real executable under Xvfb, its window
// iconified from outside with XIconifyWindow (the test standing in for the window manager the
// display lacks) and shown again. Out of sight the app is suspended as a device suspends it: the
// narration and the highlighting stand still and the settings are saved; shown again, the reading
// goes on. A book the child had paused stays paused through a second minimise.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/settings.h"
#include "tests/e2e/window_run.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int kNarration = 15, kMusic = 10;

std::string at(long ms, const std::string& command) { return "at " + std::to_string(ms) + " " + command + "\n"; }

// Content units of the 512 x 320 area: the menu's book, and the book's play/pause on its bar
// (raised or lowered, the point is on it).
const std::string kBook = "tap 261.12 105.6", kPlayPause = "tap 192 312";

std::string readingScript(const fs::path& dir) {
  auto dump = [&](const char* name) { return "dump " + (dir / name).string(); };
  return at(3000, kBook) + at(5500, dump("reading.json")) +  // the outside iconifies on seeing it
         at(8000, dump("hidden.json")) + at(9000, dump("hidden_later.json")) +  // ... shows it again on this
         at(10500, dump("shown.json")) + at(12500, kPlayPause) +  // the child pauses the book
         at(13000, dump("paused.json")) +                         // iconified again
         at(15500, dump("paused_hidden.json")) +                  // shown again
         at(17500, dump("paused_shown.json")) + at(18000, "exit");
}

struct Seen {
  bool iconified = false, iconifiedAgain = false, settingsBefore = true, settingsWhileHidden = false;
};

void minimiseTwice(const Outside& o, const fs::path& dir, Seen& seen) {
  const fs::path settings = dir / "documents" / app::kSettingsFile;
  if (!o.waitFor(dir / "reading.json")) return;
  seen.settingsBefore = fs::exists(settings);
  seen.iconified = iconify(o.display, o.window);
  if (!o.waitFor(dir / "hidden.json")) return;
  seen.settingsWhileHidden = fs::exists(settings);
  if (!o.waitFor(dir / "hidden_later.json")) return;
  deiconify(o.display, o.window);
  if (!o.waitFor(dir / "paused.json")) return;
  seen.iconifiedAgain = iconify(o.display, o.window);
  if (!o.waitFor(dir / "paused_hidden.json")) return;
  deiconify(o.display, o.window);
}

json channelOf(const json& dump, int number) {
  if (dump.is_object() && dump.contains("audio"))
    for (const json& c : dump["audio"]["channels"])
      if (c.value("channel", 0) == number) return c;
  return json::object();
}

// The object's own opacity (the bar's icons are transparent while it is lowered, and take taps).
float alphaOf(const json& node, const std::string& field) {
  if (!node.is_object()) return -1;
  if (node.value("field", "") == field) return node.value("alpha", 1.0f);
  if (node.contains("root")) return alphaOf(node["root"], field);
  if (node.contains("children"))
    for (const json& c : node["children"])
      if (const float a = alphaOf(c, field); a >= 0) return a;
  return -1;
}

TEST(MinimisedWindow, OutOfSightTheReadingStandsStillAndTheSettingsAreSaved) {
  const std::optional<std::string> xvfbBinary = findOnPath("Xvfb");
  if (!xvfbBinary) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer xvfb(*xvfbBinary);
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  const fs::path dir = testing::TempDir() + "pebble-minimised";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "events.txt") << readingScript(dir);

  Seen seen;
  const WindowRun run = runWhileChangingTheWindow(
      xvfb, Drawing::DefaultGl, dir, {"--window", "1024x640", "--events", (dir / "events.txt").string()},
      [&](const Outside& o) { minimiseTwice(o, dir, seen); }, std::chrono::seconds(90));
  ASSERT_FALSE(run.result.timedOut) << run.stderrText;
  ASSERT_EQ(run.result.exitCode, 0) << run.stderrText;
  ASSERT_TRUE(seen.iconified) << "the iconify request never came";
  ASSERT_TRUE(seen.iconifiedAgain) << "the second iconify request never came";
  auto dump = [&](const char* name) {
    const json d = json::parse(readText(dir / name), nullptr, false);
    EXPECT_FALSE(d.is_discarded()) << "no dump " << name;
    return d;
  };
  const json reading = dump("reading.json"), hidden = dump("hidden.json"), hiddenLater = dump("hidden_later.json"),
             shown = dump("shown.json"), paused = dump("paused.json"), pausedHidden = dump("paused_hidden.json"),
             pausedShown = dump("paused_shown.json");

  // Reading, then out of sight: the narration paused where it was, the screen (the words lit
  // and unlit) the same a second later, the settings written.
  EXPECT_EQ(channelOf(reading, kNarration).value("paused", true), false) << channelOf(reading, kNarration);
  EXPECT_FALSE(seen.settingsBefore) << "the settings were written before the window went";
  EXPECT_TRUE(seen.settingsWhileHidden) << "minimising did not save the settings";
  EXPECT_EQ(channelOf(hidden, kNarration).value("paused", false), true) << channelOf(hidden, kNarration);
  const double hiddenAt = channelOf(hidden, kNarration).value("positionMs", -1.0);
  EXPECT_EQ(channelOf(hiddenLater, kNarration).value("positionMs", -2.0), hiddenAt);
  EXPECT_EQ(hidden["root"], hiddenLater["root"]) << "the screen changed while out of sight";

  // Shown again: the reading goes on from there; the tune the book paused stays paused.
  EXPECT_EQ(channelOf(shown, kNarration).value("paused", true), false) << channelOf(shown, kNarration);
  EXPECT_GT(channelOf(shown, kNarration).value("positionMs", 0.0), hiddenAt + 500);
  EXPECT_EQ(channelOf(shown, kMusic).value("paused", false), true) << channelOf(shown, kMusic);

  // Paused by the child, minimised and shown again: still paused, at the same word.
  const json childPaused = channelOf(paused, kNarration);
  EXPECT_EQ(childPaused.value("paused", false), true) << childPaused;
  EXPECT_EQ(alphaOf(paused, "Play"), 1);
  EXPECT_EQ(channelOf(pausedHidden, kNarration).value("paused", false), true);
  EXPECT_EQ(channelOf(pausedShown, kNarration).value("paused", false), true) << "the restore resumed the child's pause";
  EXPECT_EQ(channelOf(pausedShown, kNarration).value("positionMs", -1.0), childPaused.value("positionMs", -2.0));
  EXPECT_EQ(alphaOf(pausedShown, "Play"), 1);
}

}  // namespace
}  // namespace e2e
