#include <SDL.h>

#include <algorithm>
#include <cerrno>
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
    if (device_) (void)stop();  // what was heard stays in the file
  }

  Result<> start(const std::string& path) override {
    if (device_) return Failure{"it is recording already", EBUSY};
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash == std::string::npos || !isPlainFileName(name)) return Failure{"not a file in a folder: " + path, EINVAL};
    // The file is made only inside a folder that is ours alone, relative to its descriptor.
    Result<PrivateFolder> checked = PrivateFolder::check(slash == 0 ? "/" : path.substr(0, slash));
    if (!checked) return Failure{"its folder cannot be used: " + checked.reason(), checked.failure().error};
    PrivateFolder folder = std::move(checked).value();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failure{SDL_GetError(), ENODEV};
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
      const Failure none{std::string("no microphone opens: ") + SDL_GetError(), ENODEV};
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return none;
    }
    const Result<int> fd = folder.createFresh(name);
    const Result<> opened = fd ? writer_.open(*fd, have.freq, have.channels) : fd.failure();
    if (!opened) {
      (void)folder.remove(name);
      closeDevice();
      return Failure{"the file cannot be made: " + opened.reason(), opened.failure().error};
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
    return {};
  }

  Result<> stop() override {
    if (!device_) return Failure{"nothing is recording", EINVAL};
    closeDevice();  // waits for a running callback; none comes after
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    writerThread_.join();  // everything heard is in the file now
    const bool heardSomething = writer_.frames() > 0;
    Result<> made = writer_.finish();
    if (made && !heardSomething) made = Failure{"nothing was heard", ENODATA};
    // Nothing heard, or a broken file: none that cannot be played. A disk that filled up keeps
    // what fitted.
    if (!made) (void)folder_.remove(name_);
    folder_ = PrivateFolder();
    return made;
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
      // A write that fails (a full disk) ends the appending; what was written stays, and the
      // header still says so.
      (void)writer_.append(batch.data(), batch.size());
      (void)writer_.commit();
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
