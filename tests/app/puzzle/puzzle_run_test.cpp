// The puzzle from outside: the executable headless on an events script, read back through its
// dumps. Default model (512 x 320 content): the menu's puzzle at (327, 108), the chooser's first
// picture at (270, 130), the tray's first slot at (211.6, 294) on every visit.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/shell/outside_run.h"

namespace app {
namespace {

using testing::TempFolder;

std::string at(int t, const std::string& command) { return "at " + std::to_string(t) + " " + command + "\n"; }
std::string touch(int t, const char* phase, float x, float y) {
  return at(t, std::string("touch ") + phase + " 1 " + std::to_string(x) + " " + std::to_string(y));
}

// The one piece on the board, or nullptr.
const nlohmann::json* pieceIn(const nlohmann::json& dump) {
  const nlohmann::json* layer = testing::dumpField(dump, "pieces");
  if (!layer || !layer->contains("children") || (*layer)["children"].size() != 1) return nullptr;
  return &(*layer)["children"][0];
}

// A piece carried past the window's edge (as the mouse can: its moves go on outside the window)
// and let go there comes back with its centre on the edge, half in sight, where a finger can take
// it again.
TEST(PuzzleRun, APieceLetGoOutsideTheWindowComesBackInSightAndCanBeTakenAgain) {
  struct Case {
    const char* name;
    const char* window;
    const char* ending;  // how the touch that carried it out ends
    float leftEdge;      // the content the window shows starts here
  };
  // 1000 x 600 shows the 512 x 320 area at scale 1.875, with strips of 10.67 units beside it.
  const Case cases[] = {{"lifted outside", "1024x640", "ended", 0},
                        {"cancelled outside", "1024x640", "cancelled", 0},
                        {"lifted outside a wider window, past the strip beside the area", "1000x600", "ended", -10.67f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder docs("puzzle-edge");
    std::string script = at(500, "tap 327 108") + at(2000, "tap 270 130") + touch(3500, "began", 211.6f, 294);
    int t = 3500;
    // In short steps, so the piece under the finger keeps up: up off the tray, then left.
    for (float y = 286; y > 200; y -= 8) script += touch(t += 10, "moved", 211.6f, y);
    for (float x = 205; x > -300; x -= 8) script += touch(t += 10, "moved", x, 200);
    script += touch(t += 10, c.ending, -300, 200);
    script += at(t += 300, "dump " + docs.file("dropped.json"));
    // Taken again just inside the edge, and carried towards the middle (seen before it is let go).
    const float grab = c.leftEdge + 4;
    script += touch(t += 100, "began", grab, 200);
    for (float x = grab; x < 250; x += 8) script += touch(t += 10, "moved", x, 180);
    script += touch(t += 10, "moved", 250, 180);
    script += at(t += 100, "dump " + docs.file("again.json"));
    script += touch(t += 10, "ended", 250, 180);

    const testing::OutsideRun run = testing::runOutside(docs, script, {.args = {"--window", c.window}});
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json dropped = testing::readDump(docs, "dropped.json"), again = testing::readDump(docs, "again.json");
    ASSERT_EQ(dropped.value("scene", ""), "content.page.puzzle") << run.err;
    const nlohmann::json* piece = pieceIn(dropped);
    ASSERT_NE(piece, nullptr) << "no piece was taken from the tray";
    const nlohmann::json& box = (*piece)["bounds"];
    EXPECT_NEAR((box["xMin"].get<double>() + box["xMax"].get<double>()) / 2, c.leftEdge, 0.05) << box;
    EXPECT_NEAR((box["yMin"].get<double>() + box["yMax"].get<double>()) / 2, 200, 0.05) << box;

    const nlohmann::json* moved = pieceIn(again);
    ASSERT_NE(moved, nullptr);
    const nlohmann::json& b = (*moved)["bounds"];
    EXPECT_NEAR((b["xMin"].get<double>() + b["xMax"].get<double>()) / 2, 250, 0.05) << b;
    EXPECT_NEAR((b["yMin"].get<double>() + b["yMax"].get<double>()) / 2, 180, 0.05) << b;
  }
}

}  // namespace
}  // namespace app
