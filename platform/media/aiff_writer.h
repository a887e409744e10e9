#pragma once
// Streams 16-bit PCM into an AIFF file (FORM/AIFF, COMM, SSND, big-endian samples); the sizes
// in the header are written last, when the file is finished.

#include <cstdint>
#include <cstdio>
#include <string>

namespace plat {

class AiffWriter {
 public:
  AiffWriter() = default;
  AiffWriter(const AiffWriter&) = delete;
  AiffWriter& operator=(const AiffWriter&) = delete;
  // An unfinished file is removed.
  ~AiffWriter();
  // Creates the file with its header; false when it cannot be written.
  bool open(const std::string& path, int sampleRate, int channels);
  // Interleaved native-endian samples; false on a write error.
  bool append(const std::int16_t* samples, std::size_t count);
  // Patches the sizes and flushes the file to disk; false on any error (the file is removed then).
  bool finish();
  // Removes the file being written.
  void discard();
  long long frames() const { return samples_ / channels_; }
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int rate_ = 0, channels_ = 1;
  long long samples_ = 0;
  bool failed_ = false;
  bool regular_ = false;
};

// A sample rate as the 80-bit IEEE extended number AIFF's COMM chunk holds.
void toExtended80(double value, std::uint8_t out[10]);

}  // namespace plat
