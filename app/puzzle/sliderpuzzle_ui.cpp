/*
 * Lays out the puzzle chooser from back to front, starting with the preview of the current level
 * so that the board covers its edges. The arrows' hit areas are placed from the board's own
 * position, so the board has to exist first.
 */
#include "app/puzzle/sliderpuzzle_ui.h"

#include <string>

#include "app/shell/chooser.h"
#include "app/shell/config.h"
#include "app/shell/globals.h"

namespace app::sliderpuzzle {

std::string previewPath(int level) { return "content/image/puzzleslider/image_" + std::to_string(level) + ".png"; }

SliderPuzzleUI createUI(plat::Group& parent) {
  const ContentArea a = contentArea();
  const float w = a.width, h = a.height;
  SliderPuzzleUI ui;
  plat::Group& g = beginLayout(parent, ui);
  ui.image1 = placeImage(g, "image1", previewPath(Appdb.puzzlelevel()), 211, 156, 0.53f * w, 0.415f * h);
  // The board shares the preview's x but sits lower: at a height of 320 their centres are at 160
  // and about 133.
  const float bx = 0.53f * w, by = 0.5f * h;
  ui.board = placeImage(g, "board", "content/image/colorslider/board.png", kBoardWidth, kBoardHeight, bx, by);
  ui.girl = placeImage(g, "girl", "content/image/puzzleslider/girl.png", 146, 228, 0.77f * w, 0.73f * h);
  const BoardArrows arrows = addBoardArrows(g, *ui.board);
  ui.slide_prev = arrows.slide_prev;
  ui.slide_next = arrows.slide_next;
  // The common controls are split over two calls to keep puzzle_icon between them in the drawing
  // order.
  addCommonControls(g, ui.controls, {Control::HomeButton, Control::Logo});
  ui.puzzle_icon =
      placeImage(g, "puzzle_icon", "content/image/puzzleslider/puzzle_icon.png", 90, 82, 0.12f * w, 0.26f * h);
  addCommonControls(g, ui.controls, {Control::AudioIcon});
  return ui;
}

}  // namespace app::sliderpuzzle
