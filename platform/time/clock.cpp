/*
 * Reads the steady clock, so changes to the system's date do not move the app's time.
 */
#include "platform/time/clock.h"

#include <chrono>

namespace plat {

namespace {
unsigned long long steadyNs() {
  return static_cast<unsigned long long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}
}  // namespace

RealClock::RealClock() : startTicks_(steadyNs()) {}

double RealClock::nowMs() const { return static_cast<double>(steadyNs() - startTicks_) / 1e6; }

void PausableClock::pause() {
  if (!pausedAtMs_) pausedAtMs_ = base_.nowMs();
}

void PausableClock::resume() {
  if (!pausedAtMs_) return;
  // Paused at 100 and resumed at 250 adds 150, so nowMs() goes on from 100.
  pausedForMs_ += base_.nowMs() - *pausedAtMs_;
  pausedAtMs_.reset();
}

}  // namespace plat
