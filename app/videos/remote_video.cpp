#include "app/videos/remote_video.h"

#include <cctype>
#include <cstdio>

#include "app/videos/video_address.h"
#include "platform/automation/event_script.h"
#include "platform/media/video/video_player.h"
#include "platform/runtime/runtime.h"

namespace app {

namespace {

VideoServer check(std::string_view raw) {
  VideoServer server;
  if (raw == kNoVideoServer) return server;
  server.base = validateVideoBase(raw, server.error);
  return server;
}

VideoServer& current() {
  static VideoServer server = check(kDefaultVideoServer);
  return server;
}

}  // namespace

const VideoServer& setVideoServer(std::string_view raw) {
  current() = check(raw);
  return current();
}

const VideoServer& videoServer() { return current(); }

std::optional<std::string> remoteVideoAddress(std::string_view path) {
  const VideoServer& server = current();
  if (!server.base) return std::nullopt;
  return videoAddress(*server.base, path);
}

double clipLengthMs(const std::string& address) {
  const std::size_t slash = address.find_last_of('/');
  const std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
  // A name starting with a digit, such as 12.m4v, counts as a page clip and hero1.m4v as a video;
  // an empty name takes the video length.
  const bool page = !name.empty() && std::isdigit(static_cast<unsigned char>(name.front()));
  return 1000.0 * (page ? PEBBLE_PAGE_CLIP_SECONDS : PEBBLE_VIDEO_CLIP_SECONDS);
}

void playRemoteVideo(plat::Runtime& rt, std::string_view path, std::function<void()> onDone) {
  if (auto address = remoteVideoAddress(path)) {
    rt.video().play(*address, [address = *address, onDone = std::move(onDone)](const plat::Result<>& ended) {
      if (!ended)
        std::fprintf(stderr, "pebblelite: video %s not played: %s\n", plat::escapedForTerminal(address).c_str(),
                     ended.reason().c_str());
      if (onDone) onDone();
    });
  } else if (onDone) {
    // Posted, not called here, so the caller's own steps after play() still come first.
    rt.post(std::move(onDone));
  }
}

}  // namespace app
