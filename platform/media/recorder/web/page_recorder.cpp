// The browser's microphone, streamed into the same AIFF file as the desktop's recorder writes.
// The page hands the samples over on its own thread, the app's event thread, as they are heard.
#include <emscripten.h>

#include <cerrno>

#include "platform/media/recorder/recorder.h"
#include "platform/media/recorder/recording_file.h"

// The page's side (page_recorder.js).
extern "C" {
int pebble_page_microphone_available();
int pebble_page_microphone_rate();
void pebble_page_microphone_open(int take);
void pebble_page_microphone_close(int take);
}

namespace plat {

namespace {

class PageRecorder;
PageRecorder* recording = nullptr;  // one microphone, one take at a time
int lastTake = 0;

class PageRecorder : public Recorder {
 public:
  ~PageRecorder() override {
    if (take_) (void)stop();  // what was heard stays in the file
  }

  Result<> start(const std::string& path) override {
    if (take_ || recording) return Failure{"it is recording already", EBUSY};
    if (!available()) return Failure{"the page offers no microphone", ENODEV};
    if (Result<> prepared = file_.prepare(path); !prepared) return prepared;
    if (Result<> opened = file_.open(pebble_page_microphone_rate(), 1); !opened) return opened;
    take_ = ++lastTake;
    recording = this;
    pebble_page_microphone_open(take_);
    return {};
  }

  Result<> stop() override {
    if (!take_) return Failure{"nothing is recording", EINVAL};
    pebble_page_microphone_close(take_);
    take_ = 0;
    recording = nullptr;
    return file_.finish();
  }

  bool isRecording() const override { return take_ != 0; }
  bool available() override { return take_ != 0 || pebble_page_microphone_available() != 0; }

  void heard(int take, const std::int16_t* samples, std::size_t count) {
    if (take == take_) file_.take(samples, count);
  }

 private:
  int take_ = 0;
  RecordingFile file_;
};

}  // namespace

std::unique_ptr<Recorder> makePageRecorder() { return std::make_unique<PageRecorder>(); }

}  // namespace plat

// Mono 16-bit samples as heard, the page's to keep.
extern "C" EMSCRIPTEN_KEEPALIVE void pebble_page_microphone_heard(int take, const std::int16_t* samples, int count) {
  if (plat::recording && count > 0) plat::recording->heard(take, samples, static_cast<std::size_t>(count));
}
