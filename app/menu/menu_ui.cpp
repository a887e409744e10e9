#include "app/menu/menu_ui.h"

#include <string>

#include "app/shell/config.h"

namespace app::menu {

namespace {

template <class T = plat::Image>
T* place(plat::Group& g, const char* field, const std::string& file, float w, float h, float x, float y) {
  T* img = g.add<T>("content/image/menu/" + file, w, h);
  img->setName(field);
  img->setPosition(x, y);
  return img;
}

}  // namespace

MenuUI createUI(plat::Group& parent) {
  const ContentArea a = contentArea();
  const float w = a.width, h = a.height;
  MenuUI ui;
  ui.group = parent.add<plat::Group>();
  plat::Group& g = *ui.group;
  ui.Bg = place(g, "Bg", "bg.png", 570, 360, a.centreX(), a.centreY());
  ui.shelf = place(g, "shelf", "shelf.png", 282, 212, 0.65f * w, 0.3f * h);
  ui.group_members = place(g, "group_members", "group_members.png", 304, 189, 0.27f * w, h - 94.5f);
  ui.TV = place(g, "TV", "cookingtv_icon.png", 85, 85, 0.87f * w, 0.82f * h);
  ui.coloring_button = place(g, "coloring_button", "coloring_icon.png", 95, 108, 0.66f * w, h - 62.64f);
  ui.PhotoBooth_button = place(g, "PhotoBooth_button", "photobooth_icon.png", 52, 43, 0.77f * w, 0.35f * h);
  ui.puzzle_button = place(g, "puzzle_button", "puzzle_icon.png", 54, 52, 0.64f * w, 0.34f * h);
  ui.Quillmark = place(g, "Quillmark", "quillmark.png", 125, 10, 0.74f * w, 0.98f * h);
  ui.airship_anim = place<Airship>(g, "airship_anim", "airship_anim.png", 72, 49, 0.31f * w, 0.13f * h);
  ui.airship_anim->oldx = ui.airship_anim->x();
  ui.airship_anim->oldy = ui.airship_anim->y();
  ui.book_icon = place(g, "book_icon", "book_icon.png", 39, 56, 0.51f * w, 0.33f * h);
  ui.Heading = place(g, "Heading", "heading.png", 114, 46, 0.66f * w, 0.11f * h);
  if (a.wide())
    ui.icon = place(g, "icon", "icon.png", 38, 60, 0.48f * w, 0.14f * h);
  else
    ui.icon = place(g, "icon", "icon.png", 38, 60, 0.45f * w, 0.157f * h);
  const plat::Point logo = logoPlace();
  ui.Logo = makeLogo(g, logo.x, logo.y);
  ui.training_video_icon =
      place(g, "training_video_icon", "training_video_icon.png", 196, 52, 0.65f * w, 0.52f * h);
  const plat::Point toggle = menuAudioIconPlace();
  ui.AudioIcon = makeAudioIcon(g, toggle.x, toggle.y);
  return ui;
}

}  // namespace app::menu
