#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/recorder/sdl/aiff_writer.h"
#include "platform/media/recorder/recorder.h"
#include "platform/system/private_folder.h"
#include "platform/system/system.h"

namespace plat {

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kMaxSeconds = 600;  // a child's reading is a minute or two; the file stays bounded
// How often what was heard reaches the file and its header: an ended process loses at most this.
constexpr auto kFlushEvery = std::chrono::milliseconds(250);

// SDL audio capture, streamed to the file. The capture callback (SDL's audio thread) only copies
// samples into a locked buffer; a writer thread of the recorder's own appends them to the file
// and patches the header's sizes, so the audio thread never waits on the disk.
class SdlRecorder : public Recorder {
 public:
  ~SdlRecorder() override {
    if (device_) stop();
  }

  bool start(const std::string& path) override {
    if (device_) return false;
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return false;
    // The file is made only inside a folder that is ours alone, relative to its descriptor.
    PrivateFolder folder = PrivateFolder::check(slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = path.substr(slash + 1);
    if (!folder.isOpen() || !isPlainFileName(name)) return false;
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
    if (!writer_.open(folder.createFresh(name), have.freq, have.channels)) {
      folder.remove(name);
      closeDevice();
      return false;
    }
    folder_ = std::move(folder);
    name_ = name;
    {
      std::lock_guard lock(mutex_);
      pending_.clear();
      heard_ = 0;
      stopping_ = false;
      limit_ = kMaxSeconds * static_cast<std::size_t>(have.freq) * have.channels;
    }
    writerThread_ = std::thread([this] { drain(); });
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  bool stop() override {
    if (!device_) return false;
    closeDevice();  // waits for a running callback; none comes after
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    writerThread_.join();  // everything heard is in the file now
    const bool heardSomething = writer_.frames() > 0;
    const bool ok = writer_.finish() && heardSomething;
    // Nothing heard, or a broken file: none that cannot be played. A disk that filled up keeps
    // what fitted.
    if (!ok) folder_.remove(name_);
    folder_ = PrivateFolder();
    return ok;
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
    auto* r = static_cast<SdlRecorder*>(self);
    auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    std::size_t count = static_cast<std::size_t>(len) / 2;
    {
      std::lock_guard lock(r->mutex_);
      count = std::min(count, r->limit_ - std::min(r->limit_, r->heard_));
      r->pending_.insert(r->pending_.end(), samples, samples + count);
      r->heard_ += count;
    }
  }

  void drain() {
    std::vector<std::int16_t> batch;
    for (bool last = false; !last;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, kFlushEvery, [this] { return stopping_; });
        last = stopping_;
        batch.swap(pending_);
      }
      if (batch.empty()) continue;
      writer_.append(batch.data(), batch.size());
      writer_.commit();
      batch.clear();
    }
  }

  void closeDevice() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SDL_AudioDeviceID device_ = 0;
  PrivateFolder folder_;
  std::string name_;
  AiffWriter writer_;  // written by the writer thread only while it runs
  std::thread writerThread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::int16_t> pending_;
  std::size_t heard_ = 0, limit_ = 0;
  bool stopping_ = false;
};

}  // namespace

std::unique_ptr<Recorder> makeSdlRecorder() { return std::make_unique<SdlRecorder>(); }

}  // namespace plat
