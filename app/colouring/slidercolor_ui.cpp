/*
 * Builds the picture chooser's layout for the current content area, with positions as fractions of
 * its width and height. The preview follows the level held in Appdb, and the shared controls go in
 * last, on top.
 */
#include "app/colouring/slidercolor_ui.h"

#include "app/shell/chooser.h"
#include "app/shell/config.h"
#include "app/shell/globals.h"

namespace app::slidercolor {

std::string previewPath(int n) { return GTable.imgDir + "colorslider/image_" + std::to_string(n) + ".png"; }

SlidercolorUI createUI(plat::Group& parent) {
  const ContentArea a = contentArea();
  const float w = a.width, h = a.height;
  SlidercolorUI ui;
  plat::Group& g = beginLayout(parent, ui);
  const std::string dir = GTable.imgDir;
  ui.image1 =
      placeImage(g, "image1", previewPath(Appdb.colorlevel()), kPreviewWidth, kPreviewHeight, 0.53f * w, 0.415f * h);
  ui.board = placeImage(g, "board", dir + "colorslider/board.png", kBoardWidth, kBoardHeight, 0.53f * w, 0.5f * h);
  ui.Brush = placeImage(g, "Brush", dir + "colorslider/brush.png", 57, 145, 0.72f * w, 0.76f * h);
  // The arrows are derived from the board, so it must exist first; their pointers are copied into
  // ui for the caller.
  const BoardArrows arrows = addBoardArrows(g, *ui.board);
  ui.slide_prev = arrows.slide_prev;
  ui.slide_next = arrows.slide_next;
  addCommonControls(g, ui.controls, {Control::HomeButton, Control::Logo, Control::AudioIcon});
  return ui;
}

}  // namespace app::slidercolor
