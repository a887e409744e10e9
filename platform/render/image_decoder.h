#pragma once
// Decodes image files on worker threads into surfaces ready for upload, so no frame of the event
// thread waits for a PNG; textures are still made on the event thread, from what comes back.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace plat {

class ImageDecoder {
 public:
  struct Decoded {
    std::string file;
    SDL_Surface* surface = nullptr;  // the caller frees it; nullptr when the file did not load
    std::string error;
  };

  explicit ImageDecoder(int threads = 2);
  ~ImageDecoder();
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // Queues a file (the caller asks once per file).
  void request(const std::string& file);
  // What has been decoded so far; never blocks.
  std::vector<Decoded> takeDone();
  // Waits until everything asked for is decoded, and takes it.
  std::vector<Decoded> takeAll();

 private:
  void work();
  const int threads_;
  std::vector<std::thread> workers_;  // started on the first request
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<std::string> queue_;
  std::vector<Decoded> done_;
  int busy_ = 0;
  bool stop_ = false;
};

}  // namespace plat
