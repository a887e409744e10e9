#pragma once
// One clock for the whole app: real time, or a virtual time that tests and headless runs step.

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

}  // namespace plat
