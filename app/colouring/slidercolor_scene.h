#pragma once
// content.page.slidercolor: steps through the seven colouring pictures and opens the one on show
// half a second after the tap (the picture chooser given its table).

#include <string_view>

namespace app::slidercolor {

inline constexpr const char* kSliderColorScene = "content.page.slidercolor";
// What the chooser and the colouring screen show of the content.
inline constexpr std::string_view kColouringFolders[] = {"image/colorslider", "image/coloring"};

inline constexpr int kPictureCount = 7;
// How long the chooser waits after a tap on the preview before the colouring screen slides in.
inline constexpr double kOpenDelayMs = 500;

}  // namespace app::slidercolor
