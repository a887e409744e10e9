#include "platform/render/sdl/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/render/sdl/image_file_source.h"
#include "platform/system/atomic_file.h"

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

// Larger than any picture the content has, by far.
constexpr std::size_t kMaxImageFileBytes = 64u << 20;

// The file read whole where it is asked for (see image_file_source.h), or by the decoder on its
// worker, piece by piece as it goes.
ImageDecoder::Decoded decode(std::string file, std::optional<Result<std::string>> readAlready = {}) {
  ImageDecoder::Decoded d;
  d.file = std::move(file);
  if (readAlready && !*readAlready) {
    d.surface = Failure{"cannot read " + d.file + ": " + readAlready->reason(), readAlready->failure().error};
    return d;
  }
  SDL_Surface* s =
      readAlready
          ? IMG_Load_RW(SDL_RWFromConstMem((*readAlready)->data(), static_cast<int>((*readAlready)->size())), 1)
          : IMG_Load(d.file.c_str());
  // Converted here too, so the event thread only copies pixels into a texture.
  SDL_Surface* converted = nullptr;
  if (s) {
    converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
  }
  if (converted)
    d.surface = converted;
  else
    d.surface = Failure{SDL_GetError(), EILSEQ};
  return d;
}

struct Job {
  std::shared_ptr<ImageDecoder::Inbox> inbox;  // none for a prefetch
  std::string file;
  std::optional<Result<std::string>> read;  // the file read where it was asked for, or nothing yet
};

Job jobFor(std::shared_ptr<ImageDecoder::Inbox> inbox, const std::string& file) {
  return {std::move(inbox), file,
          readsImagesWhereAsked() ? std::optional(readFile(file, kMaxImageFileBytes)) : std::nullopt};
}

// A file decoded before anyone asked: kept until a decoder takes it, or handed straight to the
// decoder that asked while it was still being decoded.
struct Prefetch {
  bool done = false;
  ImageDecoder::Decoded result;
  std::shared_ptr<ImageDecoder::Inbox> taker;
};

void deliver(ImageDecoder::Inbox& inbox, ImageDecoder::Decoded d) {
  if (inbox.closed) {
    if (d.surface) SDL_FreeSurface(*d.surface);
  } else {
    inbox.done.push_back(std::move(d));
  }
}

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
  std::map<std::string, Prefetch> prefetched;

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
      ImageDecoder::Decoded d = decode(std::move(job.file), std::move(job.read));
      lock.lock();
      if (job.inbox) {
        --job.inbox->outstanding;
        deliver(*job.inbox, std::move(d));
      } else if (auto it = prefetched.find(d.file); it != prefetched.end() && it->second.taker) {
        --it->second.taker->outstanding;
        deliver(*it->second.taker, std::move(d));
        prefetched.erase(it);
      } else if (it != prefetched.end()) {
        it->second.done = true;
        it->second.result = std::move(d);
      } else if (d.surface) {  // dropped while it was being decoded
        SDL_FreeSurface(*d.surface);
      }
      finished.notify_all();
    }
  }
};

}  // namespace

void ImageDecoder::startWorkers() { Pool::get(); }

bool ImageDecoder::decodesInline() { return kInline; }

void ImageDecoder::prefetch(const std::string& file) {
  if (kInline) return;
  Pool& pool = Pool::get();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.prefetched.count(file)) return;
  }
  Job job = jobFor(nullptr, file);  // outside the lock: the workers go on meanwhile
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (!pool.prefetched.emplace(file, Prefetch{}).second) return;
    pool.queue.push_back(std::move(job));
  }
  pool.work.notify_one();
}

void ImageDecoder::dropPrefetched() {
  Pool& pool = Pool::get();
  std::lock_guard<std::mutex> lock(pool.mutex);
  for (auto it = pool.prefetched.begin(); it != pool.prefetched.end();) {
    Prefetch& p = it->second;
    if (p.taker) {
      ++it;
      continue;
    }
    if (p.done && p.result.surface) SDL_FreeSurface(*p.result.surface);
    // One not started yet is decoded for nobody; one being decoded is freed as it lands.
    std::erase_if(pool.queue, [&](const Job& j) { return !j.inbox && j.file == it->first; });
    it = pool.prefetched.erase(it);
  }
}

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
    if (d.surface) SDL_FreeSurface(*d.surface);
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
    if (auto it = pool.prefetched.find(file); it != pool.prefetched.end() && !it->second.taker) {
      if (it->second.done) {
        inbox_->done.push_back(std::move(it->second.result));
        pool.prefetched.erase(it);
      } else {
        ++inbox_->outstanding;
        it->second.taker = inbox_;
      }
      pool.finished.notify_all();
      return;
    }
  }
  Job job = jobFor(inbox_, file);
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    ++inbox_->outstanding;
    pool.queue.push_back(std::move(job));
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
