#pragma once
// com.pagemodule.videopageUI: the video page's layout group, built fresh on every visit.

#include "app/shell/common_controls.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace app::videopage {

struct VideopageUI {
  plat::Group* group = nullptr;
  plat::Image* Book = nullptr;
  plat::Image* title = nullptr;
  plat::Image* Video_Icon1 = nullptr;
  plat::Image* Video_Icon2 = nullptr;
  CommonControls controls;  // HomeButton, Logo and AudioIcon last
};

// Builds the layout into parent on the content area in force, drawn in field order.
VideopageUI createUI(plat::Group& parent);

}  // namespace app::videopage
