#pragma once
// Loads sound files for SDL_mixer on a worker thread; results are collected on the event thread.
// Needs the mixer opened for as long as it lives.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sdlmixer/mixer_sound.h"

namespace plat {

class ChunkLoader {
 public:
  using Done = std::function<void(Result<MixerSound>)>;
  struct Loaded {
    Result<MixerSound> sound;
    Done done;
  };
  // load runs on the worker, once for each request.
  explicit ChunkLoader(std::function<Result<MixerSound>(const std::string&)> load);
  // Finishes the file being loaded; the results not collected are freed with it.
  ~ChunkLoader();
  void request(std::string path, Done done);
  // The decodes finished since the last call, in request order.
  std::vector<Loaded> collect();

 private:
  void work();
  std::function<Result<MixerSound>(const std::string&)> load_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, Done>> requests_;
  std::vector<Loaded> results_;
  bool quitting_ = false;
  std::thread worker_;
};

}  // namespace plat
