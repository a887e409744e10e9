#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/media/aiff_writer.h"
#include "platform/media/recorder.h"

namespace plat {

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kMaxSeconds = 600;  // a child's reading is a minute or two; memory stays bounded

// SDL audio capture. The capture callback (SDL's audio thread) only copies samples into a locked
// buffer; the file is written on the caller's thread when the recording stops.
class SdlRecorder : public Recorder {
 public:
  ~SdlRecorder() override {
    if (device_) stop();
  }

  bool start(const std::string& path) override {
    if (device_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlRecorder::captured;
    want.userdata = this;
    // Any rate or channel count the device offers; SDL converts the sample format for us.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    if (!writer_.open(path, have.freq, have.channels)) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    {
      std::lock_guard lock(mutex_);
      buffer_.clear();
      limit_ = kMaxSeconds * static_cast<std::size_t>(have.freq) * have.channels;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  bool stop() override {
    if (!device_) return false;
    SDL_CloseAudioDevice(device_);  // waits for a running callback; none comes after
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::vector<std::int16_t> samples;
    {
      std::lock_guard lock(mutex_);
      samples.swap(buffer_);
    }
    if (samples.empty() || !writer_.append(samples.data(), samples.size())) {
      writer_.discard();  // nothing was heard: no file that cannot be played
      return false;
    }
    return writer_.finish();
  }

  bool isRecording() const override { return device_ != 0; }

 private:
  static void captured(void* self, Uint8* stream, int len) {
    auto* r = static_cast<SdlRecorder*>(self);
    auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    std::size_t count = static_cast<std::size_t>(len) / 2;
    std::lock_guard lock(r->mutex_);
    count = std::min(count, r->limit_ - std::min(r->limit_, r->buffer_.size()));
    r->buffer_.insert(r->buffer_.end(), samples, samples + count);
  }

  SDL_AudioDeviceID device_ = 0;
  AiffWriter writer_;
  std::mutex mutex_;
  std::vector<std::int16_t> buffer_;
  std::size_t limit_ = 0;
};

}  // namespace

std::unique_ptr<Recorder> makeSdlRecorder() { return std::make_unique<SdlRecorder>(); }

}  // namespace plat
