/*
 * Meters one decode by its thread's processor time and a shared cancel flag. The constructor notes
 * that thread's clock, so spent() has to be asked on the same thread for the difference to mean
 * anything.
 */
#include "platform/media/photos/decode_budget.h"

#include <time.h>

#include <cerrno>
#include <string>

#include "platform/system/atomic_file.h"

namespace plat {

namespace {

std::chrono::nanoseconds threadCpuTime() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace

DecodeBudget::DecodeBudget(const std::atomic<bool>* cancel) : cancel_(cancel), start_(threadCpuTime()) {}

bool DecodeBudget::spent() const {
  if (cancel_ && cancel_->load(std::memory_order_relaxed)) return true;
  return threadCpuTime() - start_ > kMaxDecodeTime;
}

Failure DecodeBudget::stopped() const {
  // Tested before the time, so a decode that is both cancelled and late reports ECANCELED.
  if (cancel_ && cancel_->load(std::memory_order_relaxed)) return {"no longer wanted", ECANCELED};
  return {"decoding it takes longer than " + std::to_string(kMaxDecodeTime.count() / 1000) + " s", ETIMEDOUT};
}

Failure DecodeBudget::tooLarge() { return {"decoding it would hold more than " + sizeText(kMaxDecodeBytes), EFBIG}; }

}  // namespace plat
