#include "platform/media/video/video_player.h"

#include <emscripten.h>

#include <utility>

// The page's side (page_video.js): shows a clip over the canvas and reports its end.
extern "C" {
void pebble_page_video_open(int id, const char* url, double networkTimeoutS);
void pebble_page_video_close();
}

namespace plat {

namespace {

class PageVideoPlayer;
PageVideoPlayer* living = nullptr;  // the page shows one video at a time, for one player

// A clip on the page ends (played out, closed by the child, failed or stalled) by calling back
// between frames; the callback is delivered from pump(), as every other player's is.
class PageVideoPlayer : public VideoPlayer {
 public:
  explicit PageVideoPlayer(double networkTimeoutS) : timeoutS_(networkTimeoutS) { living = this; }
  ~PageVideoPlayer() override {
    if (showing_) pebble_page_video_close();
    living = nullptr;
  }

  void play(const std::string& url, Done onDone) override {
    close();  // a new video replaces the one on show, which is done then
    url_ = url;
    showing_ = true;
    ended_ = false;
    onDone_ = std::move(onDone);
    pebble_page_video_open(++clip_, url_.c_str(), timeoutS_);
  }
  bool isShowing() const override { return showing_; }
  const std::string& url() const override { return url_; }
  void close() override {
    if (!showing_) return;
    pebble_page_video_close();
    finish();
  }
  void pump() override {
    if (showing_ && ended_) finish();
  }

  void pageEnded(int clip) {
    if (clip == clip_) ended_ = true;  // a clip replaced since says nothing about the one on show
  }

 private:
  // The page does not tell a failed or stalled clip from one played out or closed: each ends as done.
  void finish() {
    showing_ = false;
    ended_ = false;
    if (auto done = std::exchange(onDone_, nullptr)) done(Result<>());
  }

  double timeoutS_;
  int clip_ = 0;
  std::string url_;
  bool showing_ = false, ended_ = false;
  Done onDone_;
};

}  // namespace

std::unique_ptr<VideoPlayer> makePageVideoPlayer(double networkTimeoutS) {
  return std::make_unique<PageVideoPlayer>(networkTimeoutS);
}

}  // namespace plat

// The page's player calls this once per clip, on the page's thread, when the clip is over.
extern "C" EMSCRIPTEN_KEEPALIVE void pebble_page_video_ended(int clip) {
  if (plat::living) plat::living->pageEnded(clip);
}
