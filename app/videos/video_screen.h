#pragma once
// The two video screens: a tap on a thumbnail silences the tune and plays the thumbnail's video
// full screen; when the player calls back the tune is turned on again. Each screen differs only in
// its scene name, its layout and the videos behind its thumbnails.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "app/shell/scene_registry.h"
#include "app/shell/screen.h"
#include "app/videos/video_screen_ui.h"

namespace app {

class VideoScreen : public LayoutScreen<VideoScreenUI> {
 public:
  using BuildLayout = VideoScreenUI (*)(plat::Group& parent, const ContentArea& a);
  // videos: the path on the video server of each thumbnail's video, in the layout's order.
  VideoScreen(const char* sceneName, BuildLayout build, std::vector<std::string_view> videos);

  // Whether a video started here has not called back yet.
  bool videoPlaying() const { return playing_; }

 private:
  void onCreate(plat::Group& view) override;
  void tapped(plat::DisplayObject& target) override;

  BuildLayout build_;
  std::vector<std::string_view> videos_;
  bool playing_ = false;
};

// Registers a video screen under row (which must last the run, as registerScreen's rows do),
// built by build with the videos behind its thumbnails.
bool registerVideoScreen(const ScreenRow& row, VideoScreen::BuildLayout build,
                         std::initializer_list<std::string_view> videos);

}  // namespace app
