#pragma once
// com.pagemodule.menuUI: the main menu's layout group, built fresh on every visit.

#include "app/shell/common_controls.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace app::menu {

// The airship keeps its rest position in its own fields.
class Airship : public plat::Image {
 public:
  using plat::Image::Image;
  float oldx = 0, oldy = 0;
};

struct MenuUI : Layout {
  plat::Image* shelf = nullptr;
  plat::Image* group_members = nullptr;
  plat::Image* TV = nullptr;
  plat::Image* coloring_button = nullptr;
  plat::Image* PhotoBooth_button = nullptr;
  plat::Image* puzzle_button = nullptr;
  plat::Image* Quillmark = nullptr;
  Airship* airship_anim = nullptr;
  plat::Image* book_icon = nullptr;
  plat::Image* Heading = nullptr;
  plat::Image* icon = nullptr;
  plat::Image* training_video_icon = nullptr;
  // controls: Logo after icon, AudioIcon last
};

// Builds the layout into parent on the content area a, drawn in field order.
MenuUI createUI(plat::Group& parent, const ContentArea& a);

}  // namespace app::menu
