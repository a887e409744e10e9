/*
 * Builds a picture chooser's layout and swaps its preview when the level changes. The preview is
 * added before the board so that it shows through the board's window. Pictures are placed by
 * fractions of the content area, but the arrows' hit areas are measured from the board's centre
 * and so move with it.
 */
#include "app/shell/chooser_ui.h"

#include <memory>

#include "app/shell/config.h"

namespace app {

namespace {

void addPictures(plat::Group& g, ChooserUI& ui, const std::vector<ChooserPicture>& pictures, const ContentArea& a) {
  for (const ChooserPicture& p : pictures)
    ui.pictures.push_back(placeImage(g, p.field, p.path, p.x * a.width, p.y * a.height));
}

}  // namespace

std::string previewPath(const ChooserLayout& layout, int n) {
  return layout.previewPrefix + std::to_string(n) + ".png";
}

ChooserUI createChooserUI(plat::Group& parent, const ContentArea& a, const ChooserLayout& layout, int level) {
  const float w = a.width, h = a.height;
  ChooserUI ui;
  plat::Group& g = beginLayout(parent, a, ui);
  ui.image1 = placeImage(g, "image1", previewPath(layout, level), 0.53f * w, 0.415f * h);
  const float bx = 0.53f * w, by = 0.5f * h;
  ui.board = placeImage(g, "board", "content/image/colorslider/board.png", bx, by);
  addPictures(g, ui, layout.byBoard, a);
  // On a 244 x 314 board this centre is 61 left of the board's and about 69.8 below it; the area
  // that takes taps is 28 * 0.85 = 23.8 units square.
  ui.slide_prev = addHitArea(g, "slide_prev", 28, 28, bx - kBoardWidth / 4, by + kBoardHeight / 4.5f, 0.85f);
  ui.slide_next = addHitArea(g, "slide_next", 28, 28, bx + kBoardWidth / 5.2f, by + kBoardHeight / 4.9f, 0.85f);
  addCommonControls(g, a, ui.controls, {Control::HomeButton, Control::Logo});
  addPictures(g, ui, layout.byControls, a);
  addCommonControls(g, a, ui.controls, {Control::AudioIcon});
  return ui;
}

void replacePreview(ChooserUI& ui, const ChooserLayout& layout, int level) {
  plat::Image& old = *ui.image1;
  plat::Group& g = *old.parent();
  auto fresh = std::make_unique<plat::Image>(previewPath(layout, level), old.width(), old.height());
  fresh->setName(old.name());
  fresh->setPosition(old.x(), old.y());
  // Everything needed from old, its index included, is read before remove destroys it. Inserting
  // at the same index keeps the new preview under the board; adding it at the end would cover the
  // board and the arrows.
  const std::size_t index = g.indexOf(old);
  g.remove(old);
  ui.image1 = static_cast<plat::Image*>(g.insertAt(std::move(fresh), index));
}

}  // namespace app
