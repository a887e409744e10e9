#pragma once
// One clock for the whole app: real time, or a virtual time that tests and headless runs step.

#include <optional>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the app started.
  virtual double nowMs() const = 0;
  // Where the clock will stand once it stops: ahead of now while what it follows runs on after a
  // pause (sound still in the output buffer); now for every clock that stops at once.
  virtual double holdMs() const { return nowMs(); }
};

class RealClock : public Clock {
 public:
  RealClock();
  double nowMs() const override;

 private:
  unsigned long long startTicks_;
};

class VirtualClock : public Clock {
 public:
  double nowMs() const override { return now_; }
  void advance(double ms) { now_ += ms; }

 private:
  double now_ = 0;
};

// Another clock's time, standing still while paused and running on from there after: the app's
// time, which stops while the app is suspended.
class PausableClock : public Clock {
 public:
  explicit PausableClock(const Clock& base) : base_(base) {}
  double nowMs() const override { return pausedAtMs_.value_or(base_.nowMs()) - pausedForMs_; }
  void pause();
  void resume();
  bool paused() const { return pausedAtMs_.has_value(); }

 private:
  const Clock& base_;
  std::optional<double> pausedAtMs_;  // the base clock's time when paused
  double pausedForMs_ = 0;           // base time spent paused, over all pauses so far
};

}  // namespace plat
