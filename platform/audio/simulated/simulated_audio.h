#pragma once
// A mixer that plays nothing but keeps every channel's state on the app clock, so sounds
// end, loop and call back exactly when they would have been heard.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/time/clock.h"

namespace plat {

class SimulatedAudio : public Audio {
 public:
  // ownedClock, when given, is the clock followed and is kept alive with the mixer.
  SimulatedAudio(const Clock& clock, std::string contentDir, std::unique_ptr<Clock> ownedClock = nullptr);

  Result<SoundId> load(const std::string& path) override;
  void loadAsync(const std::string& path, std::function<void(Result<SoundId>)> done) override;
  void release(SoundId sound) override;
  Result<> play(int channel, SoundId sound, int loops, std::function<void(bool)> onComplete) override;
  Result<> playPart(int channel, SoundId sound, double fromMs, double untilMs, std::function<void(bool)> onComplete) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void stop(int channel) override;
  void setVolume(int channel, float v) override;
  float volume(int channel) const override;
  bool isPlaying(int channel) const override;
  bool isPaused(int channel) const override;
  double durationMs(SoundId sound) const override;
  double positionMs(int channel) const override;
  std::optional<std::pair<double, double>> partMs(int channel) const override;
  std::string channelFile(int channel) const override;
  void pump() override;

 private:
  struct Sound {
    double ms;
    std::string path;  // as the caller gave it
  };
  struct Channel {
    SoundId sound = 0;
    int loopsLeft = 0;       // extra passes after this one; -1 without end
    double heldMs = 0;       // position in the current pass when last settled
    double resumedAtMs = 0;  // clock time of that settling
    bool paused = false;
    float volume = 1;
    std::optional<std::pair<double, double>> part;  // of the sound, when it plays only that
    std::function<void(bool)> onComplete;
  };
  Channel* channelAt(int channel);
  const Channel* channelAt(int channel) const;
  double rawPositionMs(const Channel& c) const;
  // How long one pass of the channel's play lasts: its part, or its whole sound.
  double passMs(const Channel& c) const;
  bool endedByNow(const Channel& c) const;
  void settle(Channel& c);
  void finish(Channel& c, bool completed);

  std::unique_ptr<Clock> ownedClock_;
  const Clock& clock_;
  std::string contentDir_;
  std::map<SoundId, Sound> sounds_;
  SoundId nextSound_ = 1;
  std::array<Channel, kChannels> channels_;
  std::vector<std::pair<std::function<void(bool)>, bool>> completions_;
  std::vector<std::pair<std::function<void(Result<SoundId>)>, Result<SoundId>>> loaded_;
};

}  // namespace plat
