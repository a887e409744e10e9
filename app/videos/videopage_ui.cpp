#include "app/videos/videopage_ui.h"

#include <string>

#include "app/shell/config.h"

namespace app::videopage {

namespace {

constexpr float kThumbScale = 0.85f;

}  // namespace

VideopageUI createUI(plat::Group& parent) {
  const ContentArea a = contentArea();
  const float w = a.width, h = a.height;
  VideopageUI ui;
  ui.group = parent.add<plat::Group>();
  plat::Group& g = *ui.group;
  const std::string dir = "content/image/video/";
  ui.Book = placeImage(g, "Book", dir + "book.png", 570, 360, a.centreX(), a.centreY());
  ui.title = placeImage(g, "title", dir + "title.png", 149, 16, a.centreX(), 1.3f * 16);
  ui.Video_Icon1 = placeImage(g, "Video_Icon1", dir + "video1.png", 167, 114, 0.31f * w, 0.37f * h, kThumbScale);
  ui.Video_Icon2 = placeImage(g, "Video_Icon2", dir + "video2.png", 156, 138, 0.30f * w, 0.72f * h, kThumbScale);
  addCommonControls(g, ui.controls, {Control::HomeButton, Control::Logo, Control::AudioIcon});
  return ui;
}

}  // namespace app::videopage
