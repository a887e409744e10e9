#include "platform/media/video/video_player.h"

namespace plat {

// A desktop has no page to show a video in: libmpv plays there.
std::unique_ptr<VideoPlayer> makePageVideoPlayer(double) { return nullptr; }

}  // namespace plat
