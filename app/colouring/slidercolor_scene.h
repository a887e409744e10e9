#pragma once
// content.page.slidercolor: steps through the seven colouring pictures and opens the one on show
// half a second after the tap (the picture chooser given its table).

#include "app/shell/scene_names.h"

namespace app::slidercolor {

inline constexpr int kPictureCount = 7;
// How long the chooser waits after a tap on the preview before the colouring screen slides in.
inline constexpr double kOpenDelayMs = 500;

}  // namespace app::slidercolor
