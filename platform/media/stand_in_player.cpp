/*
 * Holds a video address as showing without playing it: play() sets the state, pump() does nothing,
 * and the showing ends only through close(), called directly or by the next play().
 */
#include <utility>

#include "platform/media/video_player.h"

namespace plat {

namespace {

class StandInPlayer : public VideoPlayer {
 public:
  void play(const std::string& url, std::function<void()> onDone) override {
    close();  // a new video replaces the one on show, which is done then
    url_ = url;
    showing_ = true;
    onDone_ = std::move(onDone);
  }
  bool isShowing() const override { return showing_; }
  const std::string& url() const override { return url_; }
  void close() override {
    if (!showing_) return;
    showing_ = false;
    // Emptied before the call, so the callback may itself call close() without being run twice.
    if (auto done = std::exchange(onDone_, nullptr)) done();
  }
  void pump() override {}

 private:
  std::string url_;
  bool showing_ = false;
  std::function<void()> onDone_;
};

}  // namespace

std::unique_ptr<VideoPlayer> makeStandInPlayer() { return std::make_unique<StandInPlayer>(); }

}  // namespace plat
