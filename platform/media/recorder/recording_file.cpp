#include "platform/media/recorder/recording_file.h"

#include <algorithm>
#include <chrono>

#include "platform/system/system.h"

namespace plat {

namespace {

constexpr std::size_t kMaxSeconds = 600;  // a child's reading is a minute or two; the file stays bounded
// How often what was heard reaches the file and its header: an ended process loses at most this.
constexpr auto kFlushEvery = std::chrono::milliseconds(250);

}  // namespace

RecordingFile::~RecordingFile() {
  if (isOpen()) finish();
}

bool RecordingFile::prepare(const std::string& path) {
  if (isOpen()) return false;
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return false;
  // The file is made only inside a folder that is ours alone, relative to its descriptor.
  PrivateFolder folder = PrivateFolder::check(slash == 0 ? "/" : path.substr(0, slash));
  std::string name = path.substr(slash + 1);
  if (!folder.isOpen() || !isPlainFileName(name)) return false;
  folder_ = std::move(folder);
  name_ = std::move(name);
  return true;
}

bool RecordingFile::open(int rate, int channels) {
  if (isOpen() || !folder_.isOpen() || rate <= 0 || channels <= 0) return false;
  if (!writer_.open(folder_.createFresh(name_), rate, channels)) {
    folder_.remove(name_);
    folder_ = PrivateFolder();
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    pending_.clear();
    heard_ = 0;
    stopping_ = false;
    limit_ = kMaxSeconds * static_cast<std::size_t>(rate) * static_cast<std::size_t>(channels);
  }
  writerThread_ = std::thread([this] { drain(); });
  return true;
}

void RecordingFile::take(const std::int16_t* samples, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  count = std::min(count, limit_ - std::min(limit_, heard_));
  pending_.insert(pending_.end(), samples, samples + count);
  heard_ += count;
}

bool RecordingFile::finish() {
  if (!isOpen()) {
    folder_ = PrivateFolder();
    return false;
  }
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

void RecordingFile::drain() {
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

}  // namespace plat
