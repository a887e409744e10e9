#include "app/videos/training_ui.h"

#include <string>

#include "app/shell/config.h"

namespace app::training {

namespace {

constexpr float kThumbWidth = 169, kThumbHeight = 121;

}  // namespace

TrainingUI createUI(plat::Group& parent) {
  const ContentArea a = contentArea();
  TrainingUI ui;
  ui.group = parent.add<plat::Group>();
  plat::Group& g = *ui.group;
  const std::string dir = "content/image/training/";
  ui.Bg = placeImage(g, "Bg", dir + "bg.png", 570, 360, a.centreX(), a.centreY());
  addCommonControls(g, ui.controls, {Control::Logo});
  ui.title = placeImage(g, "title", dir + "heading.png", 235, 21, a.centreX(), 21);
  // A 2 x 2 grid: columns 0.6 thumbnail widths either side of the centre, rows 0.4 of a
  // thumbnail height above and 0.8 below it.
  const float left = a.centreX() - 0.6f * kThumbWidth, right = a.centreX() + 0.6f * kThumbWidth;
  const float top = a.centreY() - 0.4f * kThumbHeight, bottom = a.centreY() + 0.8f * kThumbHeight;
  ui.video1 = placeImage(g, "video1", dir + "video1.png", kThumbWidth, kThumbHeight, left, top);
  ui.video2 = placeImage(g, "video2", dir + "video2.png", kThumbWidth, kThumbHeight, right, top);
  ui.video3 = placeImage(g, "video3", dir + "video3.png", kThumbWidth, kThumbHeight, left, bottom);
  ui.video4 = placeImage(g, "video4", dir + "video4.png", kThumbWidth, kThumbHeight, right, bottom);
  addCommonControls(g, ui.controls, {Control::HomeButton, Control::AudioIcon});
  return ui;
}

}  // namespace app::training
