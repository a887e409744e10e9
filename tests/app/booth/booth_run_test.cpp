// The photo booth from outside: the executable headless on an events script, read back through
// its dumps.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/shell/outside_run.h"

namespace app {
namespace {

using testing::TempFolder;

// A sticker takes its touches and the taps they make: one lying over the home button or the
// mute toggle is tapped, and neither the menu opens (losing the composition) nor the tune mutes.
TEST(BoothRun, ATapOnAStickerOverAControlReachesOnlyTheSticker) {
  TempFolder docs("booth-sticker-taps");
  // The default window (512 x 320 content): the booth from the menu, sticker 2 from the pad at
  // the content centre, dragged onto the home button, tapped; another onto the mute toggle, tapped.
  auto dragTo = [](int at, float x, float y) {
    return "at " + std::to_string(at) + " touch began 1 256 160\n" + "at " + std::to_string(at + 50) +
           " touch moved 1 370 100\n" + "at " + std::to_string(at + 100) + " touch moved 1 " + std::to_string(x) + " " +
           std::to_string(y) + "\n" + "at " + std::to_string(at + 150) + " touch ended 1 " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
  };
  const std::string script = "at 500 tap 394.24 112\n"
                             "at 2400 tap 175.4 290.2\n" +
                             dragTo(2600, 486.4f, 40) + "at 3000 tap 486.4 40\n" + "at 3500 tap 175.4 290.2\n" +
                             dragTo(3700, 486.4f, 77.6f) + "at 4100 tap 486.4 77.6\n" + "at 4700 dump " +
                             docs.file("booth.json") + "\n";
  const testing::OutsideRun run = testing::runOutside(docs, script);
  ASSERT_EQ(run.code, 0) << run.err;
  const nlohmann::json dump = testing::readDump(docs, "booth.json");
  ASSERT_FALSE(dump.is_discarded()) << run.err;
  EXPECT_EQ(dump["scene"], "content.page.photobooth") << "the home button beneath the sticker was not tapped";
  EXPECT_EQ(testing::dumpAlpha(dump, "audio_on"), 1) << "the mute toggle beneath the sticker was not tapped";
  const nlohmann::json* photos = testing::dumpField(dump, "photoGroup");
  ASSERT_NE(photos, nullptr);
  int stickers = 0;
  for (const nlohmann::json& c : (*photos)["children"]) stickers += c.value("field", "") == "sticker2";
  EXPECT_EQ(stickers, 2);
  const nlohmann::json* home = testing::dumpField(dump, "HomeButton");
  ASSERT_NE(home, nullptr);
  // The first sticker really lies over the home button's centre.
  const nlohmann::json* first = nullptr;
  for (const nlohmann::json& c : (*photos)["children"])
    if (c.value("field", "") == "sticker2" && !first) first = &c;
  ASSERT_NE(first, nullptr);
  const auto& b = (*first)["bounds"];
  EXPECT_LT(b["xMin"].get<double>(), 486.4);
  EXPECT_GT(b["xMax"].get<double>(), 486.4);
  EXPECT_LT(b["yMin"].get<double>(), 40);
  EXPECT_GT(b["yMax"].get<double>(), 40);
}

}  // namespace
}  // namespace app
