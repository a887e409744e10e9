#pragma once
// com.pagemodule.videopageUI: the video page's layout group, built fresh on every visit.

#include "app/videos/video_screen_ui.h"

namespace app::videopage {

// Builds the layout into parent on the content area a: the cookery book, the title, the two
// thumbnails, then the home button, the logo and the mute toggle.
VideoScreenUI createUI(plat::Group& parent, const ContentArea& a);

}  // namespace app::videopage
