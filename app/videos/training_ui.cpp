#include "app/videos/training_ui.h"

#include <string>

#include "app/shell/config.h"

namespace app::training {

namespace {

constexpr float kThumbWidth = 169, kThumbHeight = 121;

}  // namespace

VideoScreenUI createUI(plat::Group& parent, const ContentArea& a) {
  const std::string dir = "content/image/training/";
  VideoScreenUI ui;
  plat::Group& g = beginLayout(parent, a, ui, dir + "bg.png");
  addCommonControls(g, a, ui.controls, {Control::Logo});
  ui.title = placeImage(g, "title", dir + "heading.png", a.centreX(), 21);
  // A 2 x 2 grid: columns 0.6 thumbnail widths either side of the centre, rows 0.4 of a
  // thumbnail height above and 0.8 below it.
  const float left = a.centreX() - 0.6f * kThumbWidth, right = a.centreX() + 0.6f * kThumbWidth;
  const float top = a.centreY() - 0.4f * kThumbHeight, bottom = a.centreY() + 0.8f * kThumbHeight;
  const plat::Point grid[] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  for (int i = 1; i <= 4; ++i) {
    const std::string field = "video" + std::to_string(i);
    const plat::Point at = grid[i - 1];
    ui.thumbnails.push_back(placeImage(g, field, dir + field + ".png", at.x, at.y));
  }
  addCommonControls(g, a, ui.controls, {Control::HomeButton, Control::AudioIcon});
  return ui;
}

}  // namespace app::training
