#include "app/videos/video_screen.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/shell/music.h"

namespace app {

bool registerVideoScreen(const ScreenRow& row, VideoScreen::BuildLayout build,
                         std::initializer_list<std::string_view> videos) {
  return registerScreen(row, [scene = row.scene, build, list = std::vector<std::string_view>(videos)] {
    return std::make_unique<VideoScreen>(scene, build, list);
  });
}

VideoScreen::VideoScreen(const char* sceneName, BuildLayout build, std::vector<std::string_view> videos)
    : LayoutScreen(sceneName), build_(build), videos_(std::move(videos)) {}

void VideoScreen::onCreate(plat::Group& view) {
  ui_ = build_(view, contentArea());
  useCommonControls(ui_.controls);
  for (plat::Image* thumbnail : ui_.thumbnails) listenTaps({thumbnail});
}

void VideoScreen::tapped(plat::DisplayObject& target) {
  for (std::size_t i = 0; i < ui_.thumbnails.size() && i < videos_.size(); ++i) {
    if (ui_.thumbnails[i] != &target) continue;
    // One video at a time: the player covers the screen, so a second tap is a stray one.
    if (playing_) return;
    playing_ = true;
    // The callback may come after this screen is gone: the toggles of the screen then shown follow.
    Music& tune = music();
    const auto ended = [&tune, video = tune.silenceForVideo()] {
      std::puts("video session ended");
      std::fflush(stdout);
      tune.restoreAfterVideo(video);
    };
    playRemoteVideo(videos_[i], whileVisiting(
                                    [this, ended] {
                                      playing_ = false;
                                      ended();
                                    },
                                    ended));
    return;
  }
}

}  // namespace app
