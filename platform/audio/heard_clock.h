#pragma once
// A clock that runs with the sound the listener hears on one channel, so what is timed against a
// sound (the read-along highlighting) follows the device's clock and its output buffer, not the
// system's. Where the sound is not heard (it ended, was stopped, or the backend plays nothing)
// the base clock carries the time on from where it stood; it never runs backwards.

#include <memory>

#include "platform/audio/audio.h"
#include "platform/time/clock.h"

namespace plat {

class HeardClock : public Clock {
 public:
  // Made in the moment the channel starts its sound: that moment reads as base.nowMs().
  // Both audio and base must outlive the clock.
  HeardClock(const Audio& audio, int channel, const Clock& base);
  // The time at the moment the channel's sound started, plus the sound heard since.
  double nowMs() const override;
  // While the channel is paused, where the clock stops once the output has drained.
  double holdMs() const override;

 private:
  const Audio& audio_;
  int channel_;
  const Clock& base_;
  double startMs_;
  mutable double nowMs_;
  mutable double baseAtMs_;
  mutable bool following_ = true;  // false for good once the channel's sound is no longer heard
};

// A clock for a sound that has just started on channel: heard time where the backend hears its
// channels, none where it does not (the simulated mixer), so callers keep their own clock there.
std::shared_ptr<const Clock> heardClock(const Audio& audio, int channel, const Clock& base);

}  // namespace plat
