#pragma once
// A full-screen player for remote videos with its own controls. onDone runs exactly once, on the
// event thread: when playback ends or the child closes it, and with why when loading fails.

#include <functional>
#include <memory>
#include <string>

#include "platform/system/result.h"

namespace plat {

class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;
  using Done = std::function<void(const Result<>&)>;
  virtual void play(const std::string& url, Done onDone) = 0;
  virtual bool isShowing() const = 0;
  virtual const std::string& url() const = 0;
  // Closes a shown player (calls back as if the child closed it).
  virtual void close() = 0;
  // Delivers the player's events on the event thread.
  virtual void pump() = 0;
};

// libmpv full screen over the app, with mpv's own controls; networkTimeoutS replaces mpv's 60 s.
// A server on this machine is fetched from only when it is this user's own (video_source_check.h);
// otherwise the video ends as a failed load does, with the refusal as the reason.
// Headless plays with no window and no sound (tests). wake is called from mpv's threads when it
// has events for pump(); by default it wakes the running app's loop. nullptr without libmpv.
std::unique_ptr<VideoPlayer> makeMpvPlayer(double networkTimeoutS, bool headless = false, std::function<void()> wake = {});
// In a browser, the page's own <video> element over the canvas, with the browser's controls and a
// close button; a clip that sends nothing for networkTimeoutS ends as a failed load does.
// nullptr outside a browser.
std::unique_ptr<VideoPlayer> makePageVideoPlayer(double networkTimeoutS);
class Clock;

// How long the stand-in shows a clip whose length it is not told.
inline constexpr double kStandInClipMs = 6000;
// Plays nothing: shows the address for the clip's length (lengthMs of the address, on clock) and
// then calls back as at a clip's end; close() (the script's video-close) ends it sooner.
std::unique_ptr<VideoPlayer> makeStandInPlayer(const Clock& clock, std::function<double(const std::string& url)> lengthMs = {});

}  // namespace plat
