#include <utility>

#include "platform/media/video/video_player.h"
#include "platform/time/clock.h"

namespace plat {

namespace {

// Plays nothing, but for as long as the clip would run, so everything waiting for the clip's end
// (the tune, the thumbnails) goes on as with a real player, headless or in a window.
class StandInPlayer : public VideoPlayer {
 public:
  StandInPlayer(const Clock& clock, std::function<double(const std::string&)> lengthMs)
      : clock_(clock), lengthMs_(std::move(lengthMs)) {}

  void play(const std::string& url, Done onDone) override {
    close();  // a new video replaces the one on show, which is done then
    url_ = url;
    showing_ = true;
    endsAtMs_ = clock_.nowMs() + (lengthMs_ ? lengthMs_(url) : kStandInClipMs);
    onDone_ = std::move(onDone);
  }
  bool isShowing() const override { return showing_; }
  const std::string& url() const override { return url_; }
  void close() override {
    if (!showing_) return;
    showing_ = false;
    if (auto done = std::exchange(onDone_, nullptr)) done({});
  }
  void pump() override {
    if (showing_ && clock_.nowMs() >= endsAtMs_) close();
  }

 private:
  const Clock& clock_;
  std::function<double(const std::string&)> lengthMs_;
  std::string url_;
  bool showing_ = false;
  double endsAtMs_ = 0;
  Done onDone_;
};

}  // namespace

std::unique_ptr<VideoPlayer> makeStandInPlayer(const Clock& clock, std::function<double(const std::string& url)> lengthMs) {
  return std::make_unique<StandInPlayer>(clock, std::move(lengthMs));
}

}  // namespace plat
