#pragma once
// com.pagemodule.trainingUI: the training videos screen's layout group, built fresh on every visit.

#include "app/shell/common_controls.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace app::training {

struct TrainingUI {
  plat::Group* group = nullptr;
  plat::Image* Bg = nullptr;
  plat::Image* title = nullptr;
  plat::Image* video1 = nullptr;
  plat::Image* video2 = nullptr;
  plat::Image* video3 = nullptr;
  plat::Image* video4 = nullptr;
  CommonControls controls;  // Logo after Bg, HomeButton and AudioIcon last
};

// Builds the layout into parent on the content area in force, drawn in field order.
TrainingUI createUI(plat::Group& parent);

}  // namespace app::training
