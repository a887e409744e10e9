#include "app/videos/videopage_ui.h"

#include <string>

#include "app/shell/config.h"

namespace app::videopage {

namespace {

constexpr float kThumbScale = 0.85f;

plat::Image* place(plat::Group& g, const char* field, const std::string& file, float w, float h, float x, float y) {
  plat::Image* img = g.add<plat::Image>("content/image/video/" + file, w, h);
  img->setName(field);
  img->setPosition(x, y);
  return img;
}

}  // namespace

VideopageUI createUI(plat::Group& parent) {
  const ContentArea a = contentArea();
  const float w = a.width, h = a.height;
  VideopageUI ui;
  ui.group = parent.add<plat::Group>();
  plat::Group& g = *ui.group;
  ui.Book = place(g, "Book", "book.png", 570, 360, a.centreX(), a.centreY());
  ui.title = place(g, "title", "title.png", 149, 16, a.centreX(), 1.3f * 16);
  ui.Video_Icon1 = place(g, "Video_Icon1", "video1.png", 167, 114, 0.31f * w, 0.37f * h);
  ui.Video_Icon1->setScale(kThumbScale, kThumbScale);
  ui.Video_Icon2 = place(g, "Video_Icon2", "video2.png", 156, 138, 0.30f * w, 0.72f * h);
  ui.Video_Icon2->setScale(kThumbScale, kThumbScale);
  const plat::Point home = homeButtonPlace();
  ui.HomeButton = makeHomeButton(g, home.x, home.y);
  const plat::Point logo = logoPlace();
  ui.Logo = makeLogo(g, logo.x, logo.y);
  const plat::Point toggle = audioIconPlace();
  ui.AudioIcon = makeAudioIcon(g, toggle.x, toggle.y);
  return ui;
}

}  // namespace app::videopage
