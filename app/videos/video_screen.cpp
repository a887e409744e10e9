#include "app/videos/video_screen.h"

#include <cstdio>

#include "app/shell/music.h"
#include "app/videos/remote_video.h"

namespace app {

void VideoScreen::useVideos(std::vector<Thumbnail> thumbnails, CommonControls& controls) {
  thumbnails_ = std::move(thumbnails);
  useCommonControls(controls);
  for (const Thumbnail& t : thumbnails_) listenTaps({t.object});
}

void VideoScreen::tapped(plat::DisplayObject& target) {
  for (const Thumbnail& t : thumbnails_) {
    if (t.object != &target) continue;
    // One video at a time: the player covers the screen, so a second tap is a stray one.
    if (playing_) return;
    playing_ = true;
    // The callback may come after this screen is gone: the toggles of the screen then shown follow.
    const auto ended = [video = silenceForVideo()] {
      std::puts("video session ended");
      std::fflush(stdout);
      restoreAfterVideo(video);
    };
    playRemoteVideo(t.path, whileVisiting(
                                [this, ended] {
                                  playing_ = false;
                                  ended();
                                },
                                ended));
    return;
  }
}

void VideoScreen::onDestroy() { thumbnails_.clear(); }

}  // namespace app
