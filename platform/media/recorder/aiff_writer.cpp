/*
 * Streams 16-bit samples into an AIFF file behind a fixed 54-byte header. open writes that header
 * with zero frames, append adds big-endian samples after it, and commit rewrites it in place with
 * the current count. finish commits, syncs and closes. The writer owns the descriptor from open
 * on, and the first failed append blocks later ones.
 */
#include "platform/media/recorder/aiff_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "platform/system/atomic_file.h"

namespace plat {

namespace {

constexpr long kHeaderBytes = 54;        // FORM(12) + COMM(8+18) + SSND(8+8)

// Writes the low bytes of v, highest first: 0x1234 in 2 bytes becomes 0x12, 0x34.
void putBE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::vector<std::uint8_t> header(int rate, int channels, std::uint32_t frames) {
  std::uint32_t dataBytes = frames * channels * 2;
  std::vector<std::uint8_t> h;
  h.insert(h.end(), {'F', 'O', 'R', 'M'});
  // A chunk's size leaves out its own 8-byte start: 100 mono frames are 200 data bytes, so FORM
  // says 246.
  putBE(h, kHeaderBytes - 8 + dataBytes, 4);
  h.insert(h.end(), {'A', 'I', 'F', 'F', 'C', 'O', 'M', 'M'});
  putBE(h, 18, 4);
  putBE(h, static_cast<std::uint32_t>(channels), 2);
  putBE(h, frames, 4);
  putBE(h, 16, 2);
  std::uint8_t ext[10];
  toExtended80(rate, ext);
  h.insert(h.end(), ext, ext + 10);
  h.insert(h.end(), {'S', 'S', 'N', 'D'});
  // The 8 counts the offset and block size fields that follow.
  putBE(h, 8 + dataBytes, 4);
  putBE(h, 0, 4);  // offset
  putBE(h, 0, 4);  // block size
  return h;
}

}  // namespace

// For 44100, frexp gives an exponent of 16, so the biased one is 16398 (0x400E) and the mantissa
// begins 0xAC44. Zero or less gives ten zero bytes.
void toExtended80(double value, std::uint8_t out[10]) {
  std::fill(out, out + 10, 0);
  if (value <= 0) return;
  int exponent = 0;
  double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent, fraction in [0.5, 1)
  std::uint16_t biased = static_cast<std::uint16_t>(exponent - 1 + 16383);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));  // explicit leading 1 in bit 63
  out[0] = static_cast<std::uint8_t>(biased >> 8);
  out[1] = static_cast<std::uint8_t>(biased);
  for (int i = 0; i < 8; ++i) out[2 + i] = static_cast<std::uint8_t>(mantissa >> (56 - 8 * i));
}

AiffWriter::~AiffWriter() {
  if (fd_ >= 0) (void)finish();  // what was written is kept, whatever the last steps make of it
}

Result<> AiffWriter::open(int fd, int sampleRate, int channels) {
  if (fd < 0) return Failure{"no file to write into", EBADF};
  // The descriptor is closed even when refused, since the caller has already given it up; a file
  // open already is untouched.
  if (fd_ >= 0 || sampleRate <= 0 || channels <= 0) {
    ::close(fd);
    return Failure{fd_ >= 0 ? "a file is open already" : "no sample rate or channels to write", EINVAL};
  }
  fd_ = fd;
  rate_ = sampleRate;
  channels_ = channels;
  samples_ = 0;
  failed_.reset();
  auto h = header(rate_, channels_, 0);
  if (Result<> written = writeAll(fd_, h.data(), h.size()); !written) {
    ::close(fd_);
    fd_ = -1;
    return written;
  }
  return {};
}

Result<> AiffWriter::append(const std::int16_t* samples, std::size_t count) {
  if (fd_ < 0) return Failure{"no file is open", EBADF};
  if (failed_) return *failed_;
  std::vector<std::uint8_t> be;
  be.reserve(count * 2);
  // The unsigned cast keeps a negative sample's bits: -2 is written as FF FE.
  for (std::size_t i = 0; i < count; ++i) putBE(be, static_cast<std::uint16_t>(samples[i]), 2);
  if (Result<> written = writeAll(fd_, be.data(), be.size()); !written) {
    failed_ = written.failure();
    return written;
  }
  // Counted only once the whole batch is written, so a partly written one never enters the header.
  samples_ += static_cast<long long>(count);
  return {};
}

Result<> AiffWriter::commit() {
  if (fd_ < 0) return Failure{"no file is open", EBADF};
  // Whole frames only, and only those written in full: after a failed append (a full disk) the
  // header still describes a good file that ends early.
  auto h = header(rate_, channels_, static_cast<std::uint32_t>(frames()));
  // pwrite leaves the file position at the end, so the next append carries on after the samples.
  const ssize_t n = ::pwrite(fd_, h.data(), h.size(), 0);
  if (n < 0) return systemFailure(errno);
  // A short write sets no errno, so it is reported as a full disk.
  if (n != static_cast<ssize_t>(h.size())) return systemFailure(ENOSPC);
  return {};
}

Result<> AiffWriter::finish() {
  if (fd_ < 0) return Failure{"no file is open", EBADF};
  // Five samples in two channels end mid-frame: the commit is skipped and the call fails, yet the
  // file is still closed.
  Result<> made = samples_ % channels_ == 0 ? commit() : Failure{"its last frame is cut short", EIO};
  if (made && ::fsync(fd_) != 0) made = systemFailure(errno);
  // An earlier failure is kept over one from close.
  if (::close(fd_) != 0 && made) made = systemFailure(errno);
  fd_ = -1;
  return made;
}

}  // namespace plat
