#pragma once
// The layout both video screens share: a background, a title and the thumbnails of their videos,
// with the common controls. Each screen's createUI places them.

#include <vector>

#include "app/shell/common_controls.h"

namespace app {

struct VideoScreenUI : Layout {  // Bg is the field Book on the video page
  plat::Image* title = nullptr;
  // The fields video1 .. video4 on the training screen, Video_Icon1 and Video_Icon2 on the video page.
  std::vector<plat::Image*> thumbnails;
};

}  // namespace app
