#include "platform/media/recorder/recording_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/system/system.h"

namespace plat {

namespace {

constexpr std::size_t kMaxSeconds = 600;  // a child's reading is a minute or two; the file stays bounded
// How often what was heard reaches the file and its header: an ended process loses at most this.
constexpr auto kFlushEvery = std::chrono::milliseconds(250);

}  // namespace

RecordingFile::~RecordingFile() {
  if (isOpen()) (void)finish();  // what was heard stays in the file
}

Result<> RecordingFile::prepare(const std::string& path) {
  if (isOpen()) return Failure{"it is recording already", EBUSY};
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (slash == std::string::npos || !isPlainFileName(name)) return Failure{"not a file in a folder: " + path, EINVAL};
  // The file is made only inside a folder that is ours alone, relative to its descriptor.
  Result<PrivateFolder> checked = PrivateFolder::check(slash == 0 ? "/" : path.substr(0, slash));
  if (!checked) return Failure{"its folder cannot be used: " + checked.reason(), checked.failure().error};
  folder_ = std::move(checked).value();
  name_ = std::move(name);
  return {};
}

Result<> RecordingFile::open(int rate, int channels) {
  if (isOpen()) return Failure{"it is recording already", EBUSY};
  if (!folder_.isOpen()) return Failure{"no file was prepared", EINVAL};
  if (rate <= 0 || channels <= 0) return Failure{"the microphone gives no sound to keep", EINVAL};
  const Result<int> fd = folder_.createFresh(name_);
  const Result<> opened = fd ? writer_.open(*fd, rate, channels) : fd.failure();
  if (!opened) {
    if (fd) (void)folder_.remove(name_);
    folder_ = PrivateFolder();
    return Failure{"the file cannot be made: " + opened.reason(), opened.failure().error};
  }
  {
    std::lock_guard lock(mutex_);
    pending_.clear();
    heard_ = 0;
    stopping_ = false;
    limit_ = kMaxSeconds * static_cast<std::size_t>(rate) * static_cast<std::size_t>(channels);
  }
  writerThread_ = std::thread([this] { drain(); });
  return {};
}

void RecordingFile::take(const std::int16_t* samples, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  count = std::min(count, limit_ - std::min(limit_, heard_));
  pending_.insert(pending_.end(), samples, samples + count);
  heard_ += count;
}

Result<> RecordingFile::finish() {
  if (!isOpen()) {
    folder_ = PrivateFolder();
    return Failure{"nothing is recording", EINVAL};
  }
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
    // A write that fails (a full disk) ends the appending; what was written stays, and the
    // header still says so.
    (void)writer_.append(batch.data(), batch.size());
    (void)writer_.commit();
    batch.clear();
  }
}

}  // namespace plat
