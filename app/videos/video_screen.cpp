#include "app/videos/video_screen.h"

#include <cstdio>

#include "app/shell/music.h"
#include "app/videos/remote_video.h"

namespace app {

void VideoScreen::useVideos(std::vector<Thumbnail> thumbnails, plat::DisplayObject* homeButton, MuteToggle& toggle) {
  thumbnails_ = std::move(thumbnails);
  useCommonControls(homeButton, &toggle);
  for (const Thumbnail& t : thumbnails_) listenTaps({t.object});
}

void VideoScreen::tapped(plat::DisplayObject& target) {
  for (const Thumbnail& t : thumbnails_) {
    if (t.object != &target) continue;
    // One video at a time: the player covers the screen, so a second tap is a stray one.
    if (*playing_) return;
    *playing_ = true;
    // The callback may come after this screen is gone: the toggles of the screen then shown follow.
    playRemoteVideo(t.path, [playing = playing_, video = silenceForVideo()] {
      *playing = false;
      std::puts("video session ended");
      std::fflush(stdout);
      restoreAfterVideo(video);
    });
    return;
  }
}

void VideoScreen::onDestroy() { thumbnails_.clear(); }

}  // namespace app
