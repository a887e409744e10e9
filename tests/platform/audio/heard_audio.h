#pragma once
// A sound device whose clock runs at its own rate against the app's, for timing against what is
// heard: the simulated mixer following that clock, heard as it plays, a fixed latency behind.

#include <optional>
#include <string>

#include "platform/audio/simulated/simulated_audio.h"
#include "platform/time/clock.h"

namespace testsounds {

// rate times the app's clock: 0.99 is a device 1 % slow.
struct DeviceClock : plat::Clock {
  DeviceClock(const plat::Clock& app, double rate) : app(app), rate(rate) {}
  double nowMs() const override { return app.nowMs() * rate; }
  const plat::Clock& app;
  double rate;
};

class HeardAudio : public plat::SimulatedAudio {
 public:
  HeardAudio(const DeviceClock& device, const std::string& contentDir) : SimulatedAudio(device, contentDir) {}
  std::optional<double> heardMs(int channel) const override {
    if (!isPlaying(channel)) return std::nullopt;
    return positionMs(channel) - latencyMs;
  }
  double latencyMs = 0;
};

}  // namespace testsounds
