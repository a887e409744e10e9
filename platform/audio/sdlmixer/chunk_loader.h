#pragma once
// Decodes sound files into SDL_mixer chunks on a worker thread; results are collected on the
// event thread. Needs the mixer opened for as long as it lives.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;

namespace plat {

class ChunkLoader {
 public:
  struct Result {
    Mix_Chunk* chunk;  // nullptr when the file did not decode
    std::function<void(Mix_Chunk*)> done;
  };
  ChunkLoader();
  // Finishes the file being decoded and frees every result not collected.
  ~ChunkLoader();
  void request(std::string path, std::function<void(Mix_Chunk*)> done);
  // The decodes finished since the last call, in request order.
  std::vector<Result> collect();

 private:
  void work();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, std::function<void(Mix_Chunk*)>>> requests_;
  std::vector<Result> results_;
  bool quitting_ = false;
  std::thread worker_;
};

}  // namespace plat
