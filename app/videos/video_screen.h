#pragma once
// What the two video screens share: a tap on a thumbnail silences the tune and plays the
// thumbnail's video full screen; when the player calls back the tune is turned on again.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell/screen.h"

namespace app {

class VideoScreen : public Screen {
 public:
  using Screen::Screen;

  // Whether a video started here has not called back yet.
  bool videoPlaying() const { return playing_; }

 protected:
  struct Thumbnail {
    plat::DisplayObject* object;
    std::string_view path;  // on the video server
  };
  // Call from onCreate: the thumbnails, and the home button and mute toggle of controls.
  void useVideos(std::vector<Thumbnail> thumbnails, CommonControls& controls);
  void tapped(plat::DisplayObject& target) override;
  void onDestroy() override;

 private:
  std::vector<Thumbnail> thumbnails_;
  bool playing_ = false;
};

}  // namespace app
