#pragma once
// com.pagemodule.trainingUI: the training videos screen's layout group, built fresh on every visit.

#include "app/videos/video_screen_ui.h"

namespace app::training {

// Builds the layout into parent on the content area a: Bg, the logo, the title, the four
// thumbnails on a 2 x 2 grid, then the home button and the mute toggle.
VideoScreenUI createUI(plat::Group& parent, const ContentArea& a);

}  // namespace app::training
