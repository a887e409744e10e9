#pragma once
// Streams 16-bit PCM into an AIFF file (FORM/AIFF, COMM, SSND, big-endian samples) as it comes.
// The header's sizes are patched by commit() and on finish(), so a file cut off at any moment
// still reads as an AIFF holding everything up to the last commit.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/system/result.h"

namespace plat {

class AiffWriter {
 public:
  AiffWriter() = default;
  AiffWriter(const AiffWriter&) = delete;
  AiffWriter& operator=(const AiffWriter&) = delete;
  // An unfinished file is finished (what was written is kept).
  ~AiffWriter();
  // Takes over fd (open for writing, empty) and writes the header; fails (fd closed) with the reason.
  Result<> open(int fd, int sampleRate, int channels);
  // Interleaved native-endian samples; fails on a write error, after which nothing more is taken
  // (the samples written before it stay, and the file can still be finished).
  Result<> append(const std::int16_t* samples, std::size_t count);
  // Patches the header's sizes to cover every sample written in full so far; fails on a write error.
  Result<> commit();
  // Commits, flushes the file to disk and closes it; fails when the file could not be made good.
  Result<> finish();
  long long frames() const { return samples_ / channels_; }
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  int rate_ = 0, channels_ = 1;
  long long samples_ = 0;
  std::optional<Failure> failed_;  // the write error that ended the appending
};

// A sample rate as the 80-bit IEEE extended number AIFF's COMM chunk holds.
void toExtended80(double value, std::uint8_t out[10]);

}  // namespace plat
