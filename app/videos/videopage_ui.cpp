/*
 * Places the book background, title, two thumbnails and common controls in one group, and returns
 * the pointers VideoScreen later compares with a tapped object.
 */
#include "app/videos/videopage_ui.h"

#include <string>

#include "app/shell/config.h"

namespace app::videopage {

namespace {

constexpr float kThumbScale = 0.85f;

}  // namespace

VideoScreenUI createUI(plat::Group& parent, const ContentArea& a) {
  const float w = a.width, h = a.height;
  const std::string dir = "content/image/video/";
  VideoScreenUI ui;
  plat::Group& g = beginLayout(parent, a, ui, dir + "book.png", "Book");
  ui.title = placeImage(g, "title", dir + "title.png", a.centreX(), 1.3f * 16);
  // The order here picks the video, since tapped() uses the thumbnail's index; x and y scale with
  // the content area.
  ui.thumbnails = {
      placeImage(g, "Video_Icon1", dir + "video1.png", 0.31f * w, 0.37f * h, kThumbScale),
      placeImage(g, "Video_Icon2", dir + "video2.png", 0.30f * w, 0.72f * h, kThumbScale),
  };
  addCommonControls(g, a, ui.controls, {Control::HomeButton, Control::Logo, Control::AudioIcon});
  return ui;
}

}  // namespace app::videopage
