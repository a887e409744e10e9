#include "platform/audio/heard_clock.h"

#include <algorithm>

namespace plat {

HeardClock::HeardClock(const Audio& audio, int channel, const Clock& base)
    : audio_(audio), channel_(channel), base_(base), startMs_(base.nowMs()), nowMs_(startMs_), baseAtMs_(startMs_) {}

double HeardClock::nowMs() const {
  if (following_) {
    if (auto heard = audio_.heardMs(channel_)) {
      // Before the first buffer reaches the speaker the heard time is below zero: hold at the start.
      nowMs_ = std::max(nowMs_, startMs_ + *heard);
      baseAtMs_ = base_.nowMs();
      return nowMs_;
    }
    // A sound that ended or was stopped: whatever still waits for it runs on real time.
    following_ = false;
  }
  const double base = base_.nowMs();
  nowMs_ += base - baseAtMs_;
  baseAtMs_ = base;
  return nowMs_;
}

double HeardClock::holdMs() const {
  const double now = nowMs();
  if (!following_ || !audio_.isPaused(channel_)) return now;
  // A paused channel has played positionMs; the listener hears all of it once the output drains.
  return std::max(now, startMs_ + audio_.positionMs(channel_));
}

std::shared_ptr<const Clock> heardClock(const Audio& audio, int channel, const Clock& base) {
  if (!audio.heardMs(channel)) return nullptr;
  return std::make_shared<HeardClock>(audio, channel, base);
}

}  // namespace plat
