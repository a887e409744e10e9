#include "platform/media/video/video_player.h"

#ifdef PEBBLE_HAVE_MPV

#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/media/video/mpv/mpv_library.h"
#include "platform/media/video/video_source_check.h"
#include "platform/runtime/runtime.h"

namespace plat {

namespace {

bool isRemoteAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// The source check of one play(), run on a thread of its own (it may wait on the resolver). The
// player lets go by clearing wake; the thread then finishes alone.
struct PendingCheck {
  std::mutex mutex;
  std::optional<Result<>> verdict;
  std::function<void()> wake;
};

// One mpv instance per video: it opens its own window over the app and is destroyed when done.
class MpvPlayer : public VideoPlayer {
 public:
  MpvPlayer(double networkTimeoutS, bool headless, std::function<void()> wake)
      : timeoutS_(networkTimeoutS), headless_(headless), wake_(std::move(wake)) {}
  ~MpvPlayer() override { destroy(); }

  void play(const std::string& url, Done onDone) override {
    close();
    url_ = url;
    showing_ = true;
    onDone_ = std::move(onDone);
    // Only remote videos: a local path or another protocol never reaches mpv.
    if (!isRemoteAddress(url)) return fail({"it is not an http or https address", EINVAL});
    // mpv starts once the server is known to be one this user may fetch from.
    pending_ = std::make_shared<PendingCheck>();
    pending_->wake = wake_;
    std::thread([pending = pending_, url] {
      Result<> verdict = checkVideoSource(url);
      std::lock_guard lock(pending->mutex);
      pending->verdict = std::move(verdict);
      if (pending->wake) pending->wake();
    }).detach();
  }

  bool isShowing() const override { return showing_; }
  const std::string& url() const override { return url_; }

  void close() override {
    if (showing_) finish();
  }

  void pump() override {
    if (!showing_) return;
    if (pending_) return collectVerdict();
    bool done = failed_.has_value();
    while (mpv_ && !done) {
      mpv_event* e = mpv().waitEvent(mpv_, 0);
      if (e->event_id == MPV_EVENT_NONE) break;
      if (e->event_id == MPV_EVENT_SHUTDOWN) done = true;  // the child closed the window, or quit
      if (e->event_id == MPV_EVENT_END_FILE) {
        auto* end = static_cast<mpv_event_end_file*>(e->data);
        // A playlist or redirect goes on with its entries; every other end (eof, error, stop, quit) is final.
        if (end->reason != MPV_END_FILE_REASON_REDIRECT) done = true;
        if (end->reason == MPV_END_FILE_REASON_ERROR) failed_ = Failure{mpv().errorString(end->error), EIO};
      }
    }
    if (done) finish();
  }

 private:
  static void onWakeup(void* self) { static_cast<MpvPlayer*>(self)->wake_(); }

  // Only called once the library has loaded.
  static const MpvLibrary& mpv() { return **mpvLibrary(); }

  // Answered from pump, as every other ending is.
  void fail(Failure why) {
    destroy();
    failed_ = std::move(why);
    wake_();
  }

  void collectVerdict() {
    std::optional<Result<>> verdict;
    {
      std::lock_guard lock(pending_->mutex);
      verdict = std::move(pending_->verdict);
    }
    if (!verdict) return;
    pending_.reset();
    if (!*verdict) return fail(verdict->failure());
    if (Result<> started = startMpv(); !started) fail(started.failure());
  }

  void letGoOfCheck() {
    if (!pending_) return;
    std::lock_guard lock(pending_->mutex);
    pending_->wake = nullptr;
    pending_.reset();
  }

  Result<> startMpv() {
    if (const Result<const MpvLibrary*>& lib = mpvLibrary(); !lib) return lib.failure();
    mpv_ = mpv().create();
    if (!mpv_) return Failure{"mpv would not start", ENOMEM};
    const std::pair<const char*, std::string> options[] = {
        {"ytdl", "no"},  // never hand an address to a downloader script
        {"network-timeout", std::to_string(timeoutS_)},
        {"keep-open", "no"},
        {"idle", "no"},
        {"terminal", "no"},
        {"input-terminal", "no"},
        {"vo", headless_ ? "null" : "gpu"},
        {"ao", headless_ ? "null" : "auto"},
        {"gpu-sw", "yes"},  // without a GPU, llvmpipe is refused otherwise
        {"osc", headless_ ? "no" : "yes"},
        {"input-default-bindings", "yes"},
        {"input-vo-keyboard", "yes"},
        {"fullscreen", headless_ ? "no" : "yes"},
        {"ontop", headless_ ? "no" : "yes"},
        {"force-window", headless_ ? "no" : "yes"},  // the window (and its controls) shows while loading
    };
    for (const auto& [name, value] : options)
      if (const int error = mpv().setOptionString(mpv_, name, value.c_str()); error < 0)
        return Failure{std::string("mpv refused its option ") + name + ": " + mpv().errorString(error), EINVAL};
    if (const int error = mpv().initialize(mpv_); error < 0) return Failure{mpv().errorString(error), EIO};
    mpv().setWakeupCallback(mpv_, &MpvPlayer::onWakeup, this);
    const char* command[] = {"loadfile", url_.c_str(), nullptr};
    if (const int error = mpv().commandAsync(mpv_, 0, command); error < 0)
      return Failure{mpv().errorString(error), EIO};
    return {};
  }

  void destroy() {
    letGoOfCheck();
    if (!mpv_) return;
    mpv().setWakeupCallback(mpv_, nullptr, nullptr);
    mpv().terminateDestroy(mpv_);
    mpv_ = nullptr;
  }

  void finish() {
    destroy();
    showing_ = false;
    const Result<> ended = failed_ ? Result<>(*failed_) : Result<>();
    failed_.reset();
    if (auto done = std::exchange(onDone_, nullptr)) done(ended);
  }

  double timeoutS_;
  bool headless_;
  std::function<void()> wake_;
  mpv_handle* mpv_ = nullptr;
  std::shared_ptr<PendingCheck> pending_;
  std::string url_;
  bool showing_ = false;
  std::optional<Failure> failed_;  // why the load failed, for the answer from pump
  Done onDone_;
};

}  // namespace

std::unique_ptr<VideoPlayer> makeMpvPlayer(double networkTimeoutS, bool headless, std::function<void()> wake) {
  // The running app pumps the player every frame; waking its loop is enough.
  if (!wake) wake = [] { Runtime::get().post([] {}); };
  return std::make_unique<MpvPlayer>(networkTimeoutS, headless, std::move(wake));
}

}  // namespace plat

#else

namespace plat {
std::unique_ptr<VideoPlayer> makeMpvPlayer(double, bool, std::function<void()>) { return nullptr; }
}  // namespace plat

#endif
