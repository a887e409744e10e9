/*
 * Holds the causes as bits of one mask: the first bit set stops the clock and pauses the sounding
 * channels, and clearing the last undoes both.
 */
#include "platform/runtime/suspension.h"

#include "platform/audio/audio.h"
#include "platform/time/clock.h"

namespace plat {

namespace {
// Background gives 1 and WindowHidden 2; with both held the mask is 3, and ending Background
// leaves 2, still suspended.
unsigned bit(SuspendCause c) { return 1u << static_cast<unsigned>(c); }
}  // namespace

Suspension::Suspension(Audio& audio, PausableClock& appClock) : audio_(audio), clock_(appClock) {}

bool Suspension::begin(SuspendCause cause) {
  const bool wasRunning = causes_ == 0;
  causes_ |= bit(cause);
  if (!wasRunning) return false;
  clock_.pause();
  pauseSounding();
  return true;
}

void Suspension::holdNewSounds() {
  if (active()) pauseSounding();
}

void Suspension::pauseSounding() {
  // Channels already paused are passed over, so repeated calls while suspended add only newly
  // sounding ones.
  for (int channel = 1; channel <= kChannels; ++channel)
    if (audio_.isPlaying(channel) && !audio_.isPaused(channel)) {
      audio_.pause(channel);
      paused_.push_back(channel);
    }
}

bool Suspension::end(SuspendCause cause) {
  // An end whose cause is not held changes nothing.
  if (!(causes_ & bit(cause))) return false;
  causes_ &= ~bit(cause);
  if (causes_ != 0) return false;
  // A channel whose sound was stopped or replaced meanwhile is no longer this suspension's to resume.
  for (int channel : paused_)
    if (audio_.isPaused(channel)) audio_.resume(channel);
  paused_.clear();
  clock_.resume();
  return true;
}

}  // namespace plat
