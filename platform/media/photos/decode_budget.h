#pragma once
// What one photo decode may spend, whatever its file says: the memory it holds at once, the
// processor time it takes, and an early end once nobody wants its picture.

#include <atomic>
#include <chrono>
#include <cstddef>

#include "platform/system/result.h"

namespace plat {

// Two decodes run side by side on the photo workers. The largest phone photo fits in one: a
// 48 MP HEIC, which libheif decodes at its peak into 290 MB.
constexpr std::size_t kMaxDecodeBytes = 320u << 20;
// Processor time of the decoding thread (wall time would refuse good photos on a busy machine):
// many times what the largest photo takes.
constexpr std::chrono::milliseconds kMaxDecodeTime{5000};

class DecodeBudget {
 public:
  // Made on the thread that decodes; cancel (may be null) turns true when the picture is no longer wanted.
  explicit DecodeBudget(const std::atomic<bool>* cancel = nullptr);
  // True once the picture is no longer wanted or the time is used up: decoders ask between rows,
  // scans and passes and stop at once.
  bool spent() const;
  // Why a decode stopped once spent() said so: ECANCELED when nobody wants it, ETIMEDOUT otherwise.
  Failure stopped() const;
  // Whether holding that many bytes at once keeps within the budget.
  static bool fits(double bytes) { return bytes >= 0 && bytes <= static_cast<double>(kMaxDecodeBytes); }
  // Why a picture that does not fit is refused.
  static Failure tooLarge();

 private:
  const std::atomic<bool>* cancel_;
  std::chrono::nanoseconds start_;
};

}  // namespace plat
