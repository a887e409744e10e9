#pragma once
// com.pagemodule.slidercolorUI: the colouring picture chooser's layout group, built fresh on every visit.

#include <string>

#include "app/shell/common_controls.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace app::slidercolor {

inline constexpr int kPictureCount = 7;
inline constexpr float kPreviewWidth = 211, kPreviewHeight = 156;

struct SlidercolorUI : Layout {
  plat::Image* image1 = nullptr;
  plat::Image* board = nullptr;
  plat::Image* Brush = nullptr;
  plat::Rect* slide_prev = nullptr;
  plat::Rect* slide_next = nullptr;
  // controls: HomeButton, Logo and AudioIcon last
};

// "content/image/colorslider/image_<n>.png", the preview of picture n.
std::string previewPath(int n);
// Builds the layout into parent for the preview of Appdb.colorlevel, drawn in field order.
SlidercolorUI createUI(plat::Group& parent);

}  // namespace app::slidercolor
