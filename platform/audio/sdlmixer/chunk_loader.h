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
  struct Result {
    MixerSound sound;  // empty when the file did not load
    std::function<void(MixerSound)> done;
  };
  // load runs on the worker, once for each request.
  explicit ChunkLoader(std::function<MixerSound(const std::string&)> load);
  // Finishes the file being loaded; the results not collected are freed with it.
  ~ChunkLoader();
  void request(std::string path, std::function<void(MixerSound)> done);
  // The decodes finished since the last call, in request order.
  std::vector<Result> collect();

 private:
  void work();
  std::function<MixerSound(const std::string&)> load_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, std::function<void(MixerSound)>>> requests_;
  std::vector<Result> results_;
  bool quitting_ = false;
  std::thread worker_;
};

}  // namespace plat
