#pragma once
// content.page.slidercolor: steps through the colouring pictures and opens the one on show
// half a second after the tap (the picture chooser given its table).

#include "app/shell/scene_names.h"
#include "tables/counts.h"

namespace app::slidercolor {

inline constexpr int kPictureCount = tables::kPictureCount;  // the manifest's count "pictures"
// How long the chooser waits after a tap on the preview before the colouring screen slides in.
inline constexpr double kOpenDelayMs = 500;

}  // namespace app::slidercolor
