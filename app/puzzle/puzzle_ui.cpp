/*
 * Builds the puzzle board from back to front, since what is added later is drawn on top:
 * background, work area, picture, control pad, outlines, tray, arrows and controls. The pointers
 * the scene needs are gathered in one PuzzleUI, returned at the end. Outlines and slots are both
 * stored at the piece number less one, so a slot's id finds its outline however the tray was
 * shuffled.
 */
#include "app/puzzle/puzzle_ui.h"

#include "app/puzzle/tray_order.h"
#include "app/shell/config.h"
#include "platform/time/clock.h"

namespace app::puzzle {

namespace {

constexpr float kBarHeight = 52;

void buildOutlines(PuzzleUI& ui, plat::Group& g, float cx, float cy) {
  ui.tileGroup = g.add<plat::Group>();
  ui.tileGroup->setName("tileGroup");
  for (const PieceSpec& p : pieceTable()) {
    const std::string n = std::to_string(p.number);
    auto* outline = ui.tileGroup->add<Outline>("content/image/puzzle_out/" + n + ".png", p.width, p.height, p.number);
    outline->setName("Tile" + n);
    const plat::Point at = targetCentre(p.number, cx, cy);
    outline->setPosition(at.x, at.y);
    ui.Tile[p.number - 1] = outline;
  }
}

void buildTray(PuzzleUI& ui, plat::Group& g, int level, float barY, const ContentArea& area, const plat::Clock& clock) {
  ui.puzzleTile = g.add<plat::Group>();
  ui.puzzleTile->setName("puzzleTile");
  const auto seed = static_cast<unsigned long>(clock.nowMs());
  float x = 0;
  // The shuffled order decides only where a slot stands in the tray; its place in ui.tile follows
  // from id.
  for (int id : shuffledPieces(seed)) {
    auto* slot = ui.puzzleTile->add<Slot>(id);
    slot->setName("tile" + std::to_string(id));
    auto* pad = addImage(*slot, "content/image/booth/pad.png");
    pad->setName("pad");
    const PieceSpec& p = piece(id);
    // The thumbnail is the full-size image drawn at 0.35, so a piece 100 units wide shows 35 wide.
    // It is added after the pad to lie over it.
    slot->tile = slot->add<plat::Image>(pieceImage(level, id), p.width, p.height);
    slot->tile->setName("tile");
    slot->tile->setScale(kThumbnailScale, kThumbnailScale);
    slot->setPosition(x, 0);
    // Measured once the pad and thumbnail are in, because they give the slot its width: a slot 60
    // wide puts the next one 69 further on.
    x += kSlotSpacing * slot->localBounds().width();
    ui.tile[id - 1] = slot;
  }
  // The tray's width is known only after the loop. PuzzleScene reads this x as the tray's first
  // resting place and scrolls from there.
  ui.puzzleTile->setPosition(ui.puzzleTile->localBounds().width() / 4, barY);
  ui.puzzleTile->setMask("content/image/puzzle/mask_puzzle.png");
  ui.puzzleTile->setMaskScale(kMaskWidthScale, 1);
  // With centreX at 240 the mask starts at 60 on a wide area and at about 26.7 otherwise.
  ui.puzzleTile->setMaskX(area.wide() ? area.centreX() / 4 : area.centreX() / 9);
}

}  // namespace

// Level 2, piece 5 gives img_2/5.png, while the whole picture of that level is img_2.png beside
// the folder.
std::string pieceImage(int level, int id) {
  return "content/image/puzzle/img_" + std::to_string(level) + "/" + std::to_string(id) + ".png";
}

PuzzleUI createUI(plat::Group& parent, const ContentArea& a, const AppRecord& Appdb, const plat::Clock& clock) {
  const float cx = a.centreX(), cy = a.centreY();
  const int level = Appdb.puzzlelevel();
  PuzzleUI ui;
  plat::Group& g = beginLayout(parent, a, ui);
  // About 11 units right of the content centre and 19.8 above it. The outlines are placed from cx
  // and cy themselves, not from this shifted point.
  const float boardX = cx + 0.025f * 438, boardY = cy - 0.0725f * 273;
  ui.Work_area = placeImage(g, "Work_area", "content/image/puzzle/work_area.png", boardX, boardY);
  ui.Work_area->setScale(0.68f, 0.82f);
  ui.picture =
      placeImage(g, "", "content/image/puzzle/img_" + std::to_string(level) + ".png", boardX, boardY);
  ui.picture->setScale(0.8f, 0.8f);
  const float barY = a.height - kBarHeight / 2;
  ui.control_pad = placeImage(g, "control_pad", "content/image/coloring/control_pad.png", cx, barY);
  buildOutlines(ui, g, cx, cy);
  buildTray(ui, g, level, barY, a, clock);
  const float arrowX = 9.05f * 25;
  ui.next = placeImage(g, "next", "content/image/puzzle/next.png", cx + arrowX, barY, 1.15f);
  // Both arrows share one image, so this one is turned half round to point the other way.
  ui.next->setRotation(180);
  ui.prev = placeImage(g, "prev", "content/image/puzzle/next.png", cx - arrowX, barY, 1.15f);
  addCommonControls(g, a, ui.controls, {Control::Logo, Control::HomeButton, Control::AudioIcon});
  ui.controls.HomeButton->setName("homebutton");  // the board's own spelling of the field
  constexpr float kBackSize = 38, kBackScale = 0.8f;
  // Back takes its x from the logo and its y from the mute toggle, so both must exist by now. It
  // sits (1 - 0.8) * 38 = 7.6 units above the toggle's centre.
  ui.Back = placeImage(g, "Back", "content/image/coloring/back.png", ui.controls.Logo->x(),
                       ui.controls.AudioIcon.group->y() - (1 - kBackScale) * kBackSize, kBackScale);
  return ui;
}

}  // namespace app::puzzle
