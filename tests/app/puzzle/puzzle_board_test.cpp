/*
 * Opens the puzzle on a wide and a narrow device and checks where the tray, its slots, the
 * outlines and the picture lie. The tray's order is shuffled, so slots are checked by the piece id
 * they carry, while their position comes from their index in the group. Outlines are compared with
 * targetCentre(), which ties what is drawn to the piece table. The last test presses a slot to see
 * that the chosen puzzle also reaches the piece taken from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/shell/globals.h"
#include "tests/app/puzzle/puzzle_harness.h"

namespace app::puzzle {
namespace {

using testing::centreOf;
using testing::PuzzleHarness;

// The width is that of the content area, and windowCentre is the x in content units at which the
// tray's window must be centred.
struct Area {
  const char* name;
  app::testing::EmulatedDevice device;
  float width;
  float windowCentre;
};
const Area kAreas[] = {{"wide", testing::kWide, 570, 282.825f}, {"narrow", testing::kNarrow, 480, 238.24f}};

TEST(PuzzleBoardTest, TheTrayHoldsEveryPieceOnceInARowBehindAFixedWindow) {
  for (const Area& area : kAreas) {
    SCOPED_TRACE(area.name);
    PuzzleHarness h(area.device);
    h.start();
    h.openPuzzle();
    const PuzzleUI& ui = h.ui();
    const plat::Group& tray = *ui.puzzleTile;
    // The tray starts at the same x on both areas; only the mask's offset within it differs. That
    // is 71.25 on the wide area, as 211.575 + 71.25 = 282.825, and about 26.67 on the narrow one.
    EXPECT_NEAR(tray.x(), 211.575f, 1e-3);
    EXPECT_EQ(tray.y(), 320 - 26);
    EXPECT_NEAR(centreOf(*ui.control_pad).y, 294, 1e-3);
    // The row runs from half a slot before the first centre to half a slot after the last: 11 *
    // 71.3 + 31 = 815.3.
    EXPECT_NEAR(tray.localBounds().xMin, -31, 1e-3);
    EXPECT_NEAR(tray.localBounds().xMax, 815.3f, 1e-2);
    ASSERT_NE(tray.mask(), nullptr);
    EXPECT_EQ(tray.mask()->path, "content/image/puzzle/mask_puzzle.png");
    EXPECT_FLOAT_EQ(tray.mask()->xScale, 0.8f);
    EXPECT_NEAR(tray.x() + tray.mask()->x, area.windowCentre, 0.01);

    ASSERT_EQ(tray.numChildren(), static_cast<std::size_t>(kPieces));
    std::set<int> ids;
    for (std::size_t k = 0; k < tray.numChildren(); ++k) {
      auto& slot = dynamic_cast<const Slot&>(tray.child(k));
      SCOPED_TRACE(slot.name());
      ids.insert(slot.id);
      EXPECT_EQ(slot.name(), "tile" + std::to_string(slot.id));
      // The tile array is indexed by piece, not by place in the tray, so a slot can be found by
      // its piece whatever the shuffle.
      EXPECT_EQ(ui.tile[slot.id - 1], &slot) << "slots are named by the piece they hold";
      EXPECT_NEAR(slot.x(), 71.3f * k, 1e-3);
      EXPECT_EQ(slot.y(), 0);
      EXPECT_EQ(slot.tile->path(), pieceImage(1, slot.id));
      const plat::Bounds thumb = slot.tile->contentBounds();
      // The longest side of a piece is 123, and 123 * 0.35 = 43.05 just fits this limit.
      EXPECT_LE(thumb.width(), 43.06f);
      EXPECT_LE(thumb.height(), 43.06f);
      EXPECT_NEAR(thumb.width(), piece(slot.id).width * 0.35f, 1e-3) << "thumbnails keep each piece's own size";
      EXPECT_EQ(slot._child, nullptr);
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kPieces));
  }
}

TEST(PuzzleBoardTest, OutlinesCoverThePictureOnTheBoardCentreOfAnyArea) {
  for (const Area& area : kAreas) {
    SCOPED_TRACE(area.name);
    PuzzleHarness h(area.device);
    h.start();
    h.openPuzzle();
    const PuzzleUI& ui = h.ui();
    // Everything below is measured from the content centre, so one set of offsets serves both
    // areas.
    const float cx = area.width / 2, cy = 160;
    const plat::Bounds pic = ui.picture->contentBounds();
    EXPECT_NEAR(pic.xMin, cx - 131.05f, 0.01);
    EXPECT_NEAR(pic.xMax, cx + 152.95f, 0.01);
    EXPECT_NEAR(pic.yMin, cy - 125.79f, 0.01);
    EXPECT_NEAR(pic.yMax, cy + 86.21f, 0.01);
    const plat::Bounds all = ui.tileGroup->contentBounds();
    // The outlines reach 1.3 to 2.6 units beyond the picture on each side, so none of its edges is
    // left uncovered.
    EXPECT_NEAR(all.xMin, cx - 133.23f, 0.01);
    EXPECT_NEAR(all.xMax, cx + 155.5f, 0.01);
    EXPECT_NEAR(all.yMin, cy - 127.67f, 0.01);
    EXPECT_NEAR(all.yMax, cy + 87.5f, 0.01);
    for (int i = 1; i <= kPieces; ++i) {
      const Outline& o = *ui.Tile[i - 1];
      EXPECT_EQ(o.id, i);
      EXPECT_EQ(o.name(), "Tile" + std::to_string(i));
      EXPECT_EQ(o.path(), "content/image/puzzle_out/" + std::to_string(i) + ".png");
      EXPECT_EQ(o.alpha(), 1);
      const plat::Point t = targetCentre(i, cx, cy);
      EXPECT_NEAR(centreOf(o).x, t.x, 1e-3);
      EXPECT_NEAR(centreOf(o).y, t.y, 1e-3);
    }
    // The arrows sit equally far from the centre. On the narrow area next is at 240 + 226.25 =
    // 466.25, still within the 480 units.
    EXPECT_NEAR(ui.next->x(), cx + 226.25f, 1e-3);
    EXPECT_NEAR(ui.prev->x(), cx - 226.25f, 1e-3);
    EXPECT_EQ(ui.next->rotation(), 180);
    EXPECT_EQ(ui.prev->rotation(), 0);
    EXPECT_EQ(ui.controls.HomeButton->name(), "homebutton");
    EXPECT_NEAR(ui.Back->x(), ui.controls.Logo->x(), 1e-3);
    EXPECT_NEAR(ui.Back->y(), ui.controls.AudioIcon.group->y() - 7.6f, 1e-3);
  }
}

// What the chooser put on show decides the picture, the thumbnails and the pieces.
TEST(PuzzleBoardTest, TheChosenPuzzleGivesThePictureAndItsPieces) {
  // The chosen puzzle is set through the settings file, and 4 differs from the puzzle 1 that the
  // tray test sees without settings.
  PuzzleHarness h(testing::kWide, R"({"Appdb":{"volume":1,"bookMark":1,"colorlevel":1,"puzzlelevel":4}})");
  h.start();
  h.openPuzzle();
  EXPECT_EQ(h.ui().picture->path(), "content/image/puzzle/img_4.png");
  EXPECT_EQ(h.slot(9).tile->path(), "content/image/puzzle/img_4/9.png");
  Piece* p = h.press(7);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->path(), "content/image/puzzle/img_4/7.png");
  // The piece has its full size from the table, 73 x 123, not the thumbnail's 0.35 of it.
  EXPECT_EQ(p->width(), 73);
  EXPECT_EQ(p->height(), 123);
}

}  // namespace
}  // namespace app::puzzle
