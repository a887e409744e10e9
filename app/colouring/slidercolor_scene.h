#pragma once
// content.page.slidercolor: steps through the colouring pictures and opens the one on show
// half a second after the tap (the picture chooser given its table).

#include <string_view>

#include "tables/counts.h"

namespace app::slidercolor {

inline constexpr const char* kSliderColorScene = "content.page.slidercolor";
// What the chooser and the colouring screen show of the content.
inline constexpr std::string_view kColouringFolders[] = {"image/colorslider", "image/coloring"};

inline constexpr int kPictureCount = tables::kPictureCount;  // the manifest's count "pictures"
// How long the chooser waits after a tap on the preview before the colouring screen slides in.
inline constexpr double kOpenDelayMs = 500;

}  // namespace app::slidercolor
