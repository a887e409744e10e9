#include "platform/render/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEBBLE_DECODE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PEBBLE_DECODE_ASAN 1
#endif

namespace plat {

struct ImageDecoder::Inbox {
  std::vector<Decoded> done;
  int outstanding = 0;  // queued or being decoded
  bool closed = false;  // its decoder is gone: results are thrown away
};

namespace {

constexpr int kWorkers = 2;

#ifdef PEBBLE_DECODE_ASAN
// With decode threads alive, LeakSanitizer's exit-time scan (GCC 12, glibc 2.36) crashes now and
// then reading the main thread's dynamic TLS ("Tracer caught signal 11"); sanitizer builds decode
// where they are asked.
constexpr bool kInline = true;
#else
constexpr bool kInline = false;
#endif

ImageDecoder::Decoded decode(std::string file) {
  ImageDecoder::Decoded d;
  d.file = std::move(file);
  // Converted here too, so the event thread only copies pixels into a texture.
  if (SDL_Surface* s = IMG_Load(d.file.c_str())) {
    d.surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
  }
  if (!d.surface) d.error = SDL_GetError();
  return d;
}

struct Job {
  std::shared_ptr<ImageDecoder::Inbox> inbox;
  std::string file;
};

// One mutex for the queue and every inbox: decodes take milliseconds, the locking is nothing.
class Pool {
 public:
  static Pool& get() {
    // Never destroyed: its workers wait for work until the process ends.
    static Pool* pool = new Pool;
    return *pool;
  }
  std::mutex mutex;
  std::condition_variable work, finished;
  std::deque<Job> queue;

 private:
  Pool() {
    for (int i = 0; i < (kInline ? 0 : kWorkers); ++i) std::thread([this] { run(); }).detach();
  }
  void run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      work.wait(lock, [this] { return !queue.empty(); });
      Job job = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      ImageDecoder::Decoded d = decode(std::move(job.file));
      lock.lock();
      --job.inbox->outstanding;
      if (job.inbox->closed) {
        if (d.surface) SDL_FreeSurface(d.surface);
      } else {
        job.inbox->done.push_back(std::move(d));
      }
      finished.notify_all();
    }
  }
};

}  // namespace

void ImageDecoder::startWorkers() { Pool::get(); }

bool ImageDecoder::decodesInline() { return kInline; }

ImageDecoder::ImageDecoder() : inbox_(std::make_shared<Inbox>()) {}

ImageDecoder::~ImageDecoder() {
  Pool& pool = Pool::get();
  std::lock_guard<std::mutex> lock(pool.mutex);
  inbox_->closed = true;
  for (auto it = pool.queue.begin(); it != pool.queue.end();) {
    if (it->inbox == inbox_) {
      --inbox_->outstanding;
      it = pool.queue.erase(it);
    } else {
      ++it;
    }
  }
  for (Decoded& d : inbox_->done)
    if (d.surface) SDL_FreeSurface(d.surface);
  inbox_->done.clear();
}

void ImageDecoder::request(const std::string& file) {
  Pool& pool = Pool::get();
  if (kInline) {
    Decoded d = decode(file);
    std::lock_guard<std::mutex> lock(pool.mutex);
    inbox_->done.push_back(std::move(d));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    ++inbox_->outstanding;
    pool.queue.push_back({inbox_, file});
  }
  pool.work.notify_one();
}

std::vector<ImageDecoder::Decoded> ImageDecoder::takeDone() {
  Pool& pool = Pool::get();
  std::lock_guard<std::mutex> lock(pool.mutex);
  std::vector<Decoded> out;
  out.swap(inbox_->done);
  return out;
}

std::vector<ImageDecoder::Decoded> ImageDecoder::takeAll() {
  Pool& pool = Pool::get();
  std::unique_lock<std::mutex> lock(pool.mutex);
  pool.finished.wait(lock, [this] { return inbox_->outstanding == 0; });
  std::vector<Decoded> out;
  out.swap(inbox_->done);
  return out;
}

}  // namespace plat
