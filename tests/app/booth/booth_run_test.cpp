// The photo booth from outside: the executable headless on an events script, read back through
// its dumps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A sticker goes in the trash where the child lets it go there: the finger lifted over the trash,
// or the sticker's middle brought onto it. A sticker grown or turned until its box reaches the
// trash stays wherever else it is let go.
TEST(BoothRun, AStickerIsThrownAwayWhereItIsLetGoOverTheTrashNotWhereItsBoxReaches) {
  TempFolder docs("booth-trash");
  // The default window (512 x 320 content): the trash spans (472.5, 106.4) to (500.3, 140.9);
  // sticker 2 comes at the content centre, 51 units square.
  std::string script = "at 500 tap 394.24 112\n";
  int t = 2400;
  auto at = [&](int step, const std::string& command) {
    t += step;
    script += "at " + std::to_string(t) + " " + command + "\n";
  };
  auto touch = [&](const char* phase, int id, float x, float y) {
    at(10, std::string("touch ") + phase + " " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y));
  };
  // One finger from a to b in short steps, lifted there.
  auto drag = [&](float ax, float ay, float bx, float by) {
    touch("began", 1, ax, ay);
    for (int i = 1; i <= 20; ++i) touch("moved", 1, ax + (bx - ax) * i / 20, ay + (by - ay) * i / 20);
    touch("ended", 1, bx, by);
  };
  auto addSticker = [&] { at(300, "tap 175.4 290.2"); };
  auto dump = [&](const std::string& name) { at(300, "dump " + docs.file(name)); };

  addSticker();
  // Two fingers spread it to eleven times its size, far over the trash, and lift away from it.
  touch("began", 1, 246, 160);
  touch("began", 2, 266, 160);
  for (int i = 1; i <= 20; ++i) {
    touch("moved", 1, 246 - 5.0f * i, 160);
    touch("moved", 2, 266 + 5.0f * i, 160);
  }
  touch("ended", 1, 146, 160);
  touch("ended", 2, 366, 160);
  dump("grown.json");
  // Taken far from its middle and carried so that its middle lies on the trash: thrown away,
  // though the finger is nowhere near the trash.
  drag(156, 160, 386.4f, 123.6f);
  dump("middle.json");
  // A small one carried until its box overlaps the trash, lifted short of it: it stays.
  addSticker();
  drag(256, 160, 460, 123.6f);
  dump("short.json");
  // And carried on, the finger lifted over the trash: thrown away.
  drag(460, 123.6f, 486.4f, 123.6f);
  dump("over.json");

  const testing::OutsideRun run = testing::runOutside(docs, script);
  ASSERT_EQ(run.code, 0) << run.err;
  auto stickers = [&](const std::string& name) {
    std::vector<nlohmann::json> out;
    const nlohmann::json dump = testing::readDump(docs, name);
    if (const nlohmann::json* photos = testing::dumpField(dump, "photoGroup"))
      for (const nlohmann::json& c : (*photos)["children"])
        if (c.value("field", "").rfind("sticker", 0) == 0) out.push_back(c);
    return out;
  };
  const std::vector<nlohmann::json> grown = stickers("grown.json");
  ASSERT_EQ(grown.size(), 1u) << "the grown sticker was thrown away";
  const auto& box = grown[0]["bounds"];
  EXPECT_GT(box["xMax"].get<double>(), 500.27) << "it does not reach over the trash: " << box;
  EXPECT_EQ(stickers("middle.json").size(), 0u);
  const std::vector<nlohmann::json> shortOf = stickers("short.json");
  ASSERT_EQ(shortOf.size(), 1u) << "the sticker let go short of the trash was thrown away";
  EXPECT_GT(shortOf[0]["bounds"]["xMax"].get<double>(), 472.52) << "its box does not overlap the trash";
  EXPECT_EQ(stickers("over.json").size(), 0u);
}

}  // namespace
}  // namespace app
