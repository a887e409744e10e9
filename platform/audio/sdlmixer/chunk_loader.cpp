#include "platform/audio/sdlmixer/chunk_loader.h"

#include <SDL.h>

#include <utility>

#include "platform/system/heap.h"

namespace plat {

ChunkLoader::ChunkLoader(std::function<Result<MixerSound>(const std::string&)> load)
    : load_(std::move(load)), worker_([this] { work(); }) {}

ChunkLoader::~ChunkLoader() {
  {
    std::lock_guard lock(mutex_);
    quitting_ = true;
    requests_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void ChunkLoader::request(std::string path, Done done) {
  {
    std::lock_guard lock(mutex_);
    requests_.emplace_back(std::move(path), std::move(done));
  }
  wake_.notify_one();
}

std::vector<ChunkLoader::Loaded> ChunkLoader::collect() {
  std::lock_guard lock(mutex_);
  return std::exchange(results_, {});
}

void ChunkLoader::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quitting_ || !requests_.empty(); });
    if (quitting_) break;
    auto [path, done] = std::move(requests_.front());
    requests_.pop_front();
    lock.unlock();
    // Decoding after Mix_OpenAudio touches only the opened format, so it is safe off the event thread.
    Result<MixerSound> sound = load_(path);
    returnFreedMemory();  // decoding a sound whole frees as much as it keeps
    lock.lock();
    results_.push_back({std::move(sound), std::move(done)});
  }
  // SDL keeps error texts per thread; a thread SDL did not start must free its own.
  SDL_TLSCleanup();
}

}  // namespace plat
