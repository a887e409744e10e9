#pragma once
// A recording streamed into an AIFF file in a folder that is ours alone (a real folder, owned by
// us, mode 0700). The capture side only hands samples over, from any thread; a writer thread of
// the file's own appends them and brings the header's sizes up to date four times a second, so
// the capture never waits on the disk and an ended process leaves a readable file.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/recorder/aiff_writer.h"
#include "platform/system/private_folder.h"
#include "platform/system/result.h"

namespace plat {

class RecordingFile {
 public:
  RecordingFile() = default;
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;
  ~RecordingFile();  // finishes a file still being written

  // Checks path's folder and name: fails with why no file may be made there. Nothing is made yet.
  Result<> prepare(const std::string& path);
  // Makes the prepared file afresh for samples at rate, interleaved in channels, and starts its
  // writer; fails with why it cannot be made, nothing left behind.
  Result<> open(int rate, int channels);
  bool isOpen() const { return writerThread_.joinable(); }
  // Samples as they are heard; past the length a recording may have, they are dropped.
  void take(const std::int16_t* samples, std::size_t count);
  // Waits for everything taken to be written; done when a playable file was made. A file that
  // holds nothing (ENODATA), or could not be made good, is removed; a full disk keeps what
  // fitted. Before open, it only lets go of the prepared folder (and fails, EINVAL).
  Result<> finish();

 private:
  void drain();

  PrivateFolder folder_;
  std::string name_;
  AiffWriter writer_;  // written by the writer thread only while it runs
  std::thread writerThread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::int16_t> pending_;
  std::size_t heard_ = 0, limit_ = 0;
  bool stopping_ = false;
};

}  // namespace plat
