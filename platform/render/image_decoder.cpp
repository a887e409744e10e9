#include "platform/render/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

namespace plat {

ImageDecoder::ImageDecoder(int threads) : threads_(threads < 1 ? 1 : threads) {}

ImageDecoder::~ImageDecoder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
  for (Decoded& d : done_)
    if (d.surface) SDL_FreeSurface(d.surface);
}

void ImageDecoder::request(const std::string& file) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(file);
    if (workers_.empty())
      for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { work(); });
  }
  wake_.notify_one();
}

std::vector<ImageDecoder::Decoded> ImageDecoder::takeDone() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Decoded> out;
  out.swap(done_);
  return out;
}

std::vector<ImageDecoder::Decoded> ImageDecoder::takeAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  std::vector<Decoded> out;
  out.swap(done_);
  return out;
}

void ImageDecoder::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) {
      SDL_TLSCleanup();  // SDL's error text of this thread, which SDL does not free for threads it did not start
      return;
    }
    Decoded d;
    d.file = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    // Converted here too, so the event thread only copies pixels into a texture.
    if (SDL_Surface* s = IMG_Load(d.file.c_str())) {
      d.surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
    }
    if (!d.surface) d.error = SDL_GetError();
    lock.lock();
    done_.push_back(std::move(d));
    --busy_;
    if (queue_.empty() && busy_ == 0) finished_.notify_all();
  }
}

}  // namespace plat
