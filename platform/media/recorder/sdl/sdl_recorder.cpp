#include <SDL.h>

#include <cerrno>

#include "platform/media/recorder/recorder.h"
#include "platform/media/recorder/recording_file.h"

namespace plat {

namespace {

constexpr int kRate = 44100;

// SDL audio capture, streamed to the file: the capture callback (SDL's audio thread) only hands
// the samples to the file's own writer.
class SdlRecorder : public Recorder {
 public:
  ~SdlRecorder() override {
    if (device_) (void)stop();  // what was heard stays in the file
  }

  Result<> start(const std::string& path) override {
    if (device_) return Failure{"it is recording already", EBUSY};
    if (Result<> prepared = file_.prepare(path); !prepared) return prepared;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      const Failure none{SDL_GetError(), ENODEV};
      (void)file_.finish();
      return none;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlRecorder::captured;
    want.userdata = this;
    // Any rate or channel count the device offers; SDL converts the sample format for us.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
      const Failure none{std::string("no microphone opens: ") + SDL_GetError(), ENODEV};
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      (void)file_.finish();
      return none;
    }
    if (Result<> opened = file_.open(have.freq, have.channels); !opened) {
      closeDevice();
      return opened;
    }
    SDL_PauseAudioDevice(device_, 0);
    return {};
  }

  Result<> stop() override {
    if (!device_) return Failure{"nothing is recording", EINVAL};
    closeDevice();  // waits for a running callback; none comes after
    return file_.finish();
  }

  bool isRecording() const override { return device_ != 0; }

  bool available() override {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // -1 is a driver that cannot list its devices, which is not one without any.
    const bool any = SDL_GetNumAudioDevices(1) != 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return any;
  }

 private:
  static void captured(void* self, Uint8* stream, int len) {
    static_cast<SdlRecorder*>(self)->file_.take(reinterpret_cast<const std::int16_t*>(stream),
                                                static_cast<std::size_t>(len) / 2);
  }

  void closeDevice() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SDL_AudioDeviceID device_ = 0;
  RecordingFile file_;
};

}  // namespace

std::unique_ptr<Recorder> makeSdlRecorder() { return std::make_unique<SdlRecorder>(); }

}  // namespace plat
