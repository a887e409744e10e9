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
  bool videoPlaying() const { return *playing_; }

 protected:
  struct Thumbnail {
    plat::DisplayObject* object;
    std::string_view path;  // on the video server
  };
  // Call from onCreate: the thumbnails, the home button and the mute toggle.
  void useVideos(std::vector<Thumbnail> thumbnails, plat::DisplayObject* homeButton, MuteToggle& toggle);
  void tapped(plat::DisplayObject& target) override;
  void onDestroy() override;

 private:
  std::vector<Thumbnail> thumbnails_;
  // Shared with the player's callback, which may come after this screen is gone.
  std::shared_ptr<bool> playing_ = std::make_shared<bool>(false);
};

}  // namespace app
