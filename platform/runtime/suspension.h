#pragma once
// The app suspended as a device suspends it: its time stands still (timers, animations, the
// reading's highlighting) and its sounds pause, until it runs again; then both go on from where
// they stood. A sound the app had paused itself stays paused. Each cause holds the app suspended
// on its own, so a second one neither suspends it again nor, by going, resumes it early.

#include <vector>

namespace plat {

class Audio;
class PausableClock;

enum class SuspendCause {
  Background,    // the platform sent the app away (or a script said so)
  WindowHidden,  // its window was minimised or hidden
};

class Suspension {
 public:
  // Both must outlive the suspension.
  Suspension(Audio& audio, PausableClock& appClock);
  // True when the app was running until now.
  bool begin(SuspendCause cause);
  // True when this was the last cause holding it: the app runs again.
  bool end(SuspendCause cause);
  bool active() const { return causes_ != 0; }
  // While suspended: a sound started meanwhile (one whose loading landed, say) waits as well.
  void holdNewSounds();

 private:
  void pauseSounding();
  Audio& audio_;
  PausableClock& clock_;
  unsigned causes_ = 0;
  std::vector<int> paused_;  // channels this suspension paused, the only ones it resumes
};

}  // namespace plat
