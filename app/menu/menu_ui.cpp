/*
 * Builds the main menu by placing each picture at a fraction of the content area, in drawing
 * order. The names given here matter beyond the layout: the menu scene looks its entries up by
 * them, so a renamed picture would no longer lead to its screen.
 */
#include "app/menu/menu_ui.h"

#include <string>

#include "app/shell/config.h"

namespace app::menu {

MenuUI createUI(plat::Group& parent, const ContentArea& a) {
  const float w = a.width, h = a.height;
  MenuUI ui;
  plat::Group& g = beginLayout(parent, a, ui);
  const std::string dir = "content/image/menu/";
  ui.shelf = placeImage(g, "shelf", dir + "shelf.png", 0.65f * w, 0.3f * h);
  ui.group_members = placeImage(g, "group_members", dir + "group_members.png", 0.27f * w, h - 94.5f);
  ui.TV = placeImage(g, "TV", dir + "cookingtv_icon.png", 0.87f * w, 0.82f * h);
  ui.coloring_button = placeImage(g, "coloring_button", dir + "coloring_icon.png", 0.66f * w, h - 62.64f);
  ui.PhotoBooth_button = placeImage(g, "PhotoBooth_button", dir + "photobooth_icon.png", 0.77f * w, 0.35f * h);
  ui.puzzle_button = placeImage(g, "puzzle_button", dir + "puzzle_icon.png", 0.64f * w, 0.34f * h);
  ui.Quillmark = placeImage(g, "Quillmark", dir + "quillmark.png", 0.74f * w, 0.98f * h);
  ui.airship_anim = placeImage<Airship>(g, "airship_anim", dir + "airship_anim.png", 0.31f * w, 0.13f * h);
  // The flight is aimed from oldx and ends by putting the ship back at both values, so they must
  // be taken once it is placed.
  ui.airship_anim->oldx = ui.airship_anim->x();
  ui.airship_anim->oldy = ui.airship_anim->y();
  ui.book_icon = placeImage(g, "book_icon", dir + "book_icon.png", 0.51f * w, 0.33f * h);
  ui.Heading = placeImage(g, "Heading", dir + "heading.png", 0.66f * w, 0.11f * h);
  if (a.wide())
    ui.icon = placeImage(g, "icon", dir + "icon.png", 0.48f * w, 0.14f * h);
  else
    ui.icon = placeImage(g, "icon", dir + "icon.png", 0.45f * w, 0.157f * h);
  // The common controls are added in two calls because the training video icon is drawn between
  // Logo and AudioIcon.
  addCommonControls(g, a, ui.controls, {Control::Logo});
  ui.training_video_icon =
      placeImage(g, "training_video_icon", dir + "training_video_icon.png", 0.65f * w, 0.52f * h);
  addCommonControls(g, a, ui.controls, {Control::AudioIcon}, {.toggle = menuAudioIconPlace(a)});
  return ui;
}

}  // namespace app::menu
