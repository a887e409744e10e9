#pragma once
// Plays videos from the run's video server, chosen once at start. Used by the video screens
// and the book's page clips.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {
class Runtime;
}

namespace app {

// The outcome of checking the setting: the base in force, or why it was refused (nothing said
// for the setting that names no server).
struct VideoServer {
  std::optional<std::string> base;
  std::string error;
};

// Checks raw and keeps the outcome for the rest of the run (the caller prints a refusal).
const VideoServer& setVideoServer(std::string_view raw);
// The outcome in force; the embedded default until setVideoServer is called.
const VideoServer& videoServer();
// The full address of path on the video server, or nullopt when the server was refused.
std::optional<std::string> remoteVideoAddress(std::string_view path);
// How long the clip at address runs as the local video server has it: a page clip (named by its
// page number) or one of the video screens' videos.
double clipLengthMs(const std::string& address);
// Plays path full screen on rt's video player, with its controls; onDone runs once on the event
// thread. A load that fails is named on stderr with the reason. With a refused server nothing is
// played and onDone comes at once, as after a failed load. Screens call it as
// Screen::playRemoteVideo.
void playRemoteVideo(plat::Runtime& rt, std::string_view path, std::function<void()> onDone);

}  // namespace app
