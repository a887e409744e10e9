#pragma once
// Sounds loaded from files (a backend may decode long ones as they play), played on numbered
// channels 1..16. Completion callbacks always run on the event thread, from pump().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/system/result.h"

namespace plat {

using SoundId = int;  // 0 means none
constexpr int kChannels = 16;

class Audio {
 public:
  virtual ~Audio() = default;
  // Loads a whole file ("content/audio/..." or an absolute path, e.g. in the temporary folder);
  // fails with the decoder's reason.
  virtual Result<SoundId> load(const std::string& path) = 0;
  // Decodes off the event thread; done runs later on the event thread with what load would give.
  virtual void loadAsync(const std::string& path, std::function<void(Result<SoundId>)> done) = 0;
  // Stops any channel playing it, then frees it.
  virtual void release(SoundId sound) = 0;
  // loops: 0 once, -1 without end. onComplete(true) at a natural end, (false) when stopped.
  // Fails for a channel outside 1..16, a sound not loaded (or released), or one the mixer refuses.
  virtual Result<> play(int channel, SoundId sound, int loops = 0, std::function<void(bool)> onComplete = {}) = 0;
  // Plays the part [fromMs, untilMs) of sound once (clamped to the sound); onComplete as play's.
  // Fails as play does, and for a part that is empty once clamped.
  virtual Result<> playPart(int channel, SoundId sound, double fromMs, double untilMs,
                            std::function<void(bool)> onComplete = {}) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void stop(int channel) = 0;
  virtual void setVolume(int channel, float v) = 0;
  virtual float volume(int channel) const = 0;
  virtual bool isPlaying(int channel) const = 0;  // true while paused too
  virtual bool isPaused(int channel) const = 0;
  virtual double durationMs(SoundId sound) const = 0;
  // Milliseconds of the current sound the channel has played (where in the sound it stands, for a part).
  virtual double positionMs(int channel) const = 0;
  // The part of its sound the channel plays, [from, until) in ms; none when it plays the whole.
  virtual std::optional<std::pair<double, double>> partMs(int channel) const = 0;
  // Milliseconds of the channel's play that have reached the listener by now: what the mixer has
  // played less what is still on its way to the speaker; while paused it runs on to positionMs as
  // the output drains. None when the channel plays nothing, or where nothing is heard.
  virtual std::optional<double> heardMs(int /*channel*/) const { return std::nullopt; }
  // The path the channel's sound was loaded by, as given to load(); empty when it holds none.
  virtual std::string channelFile(int channel) const = 0;
  // Delivers callbacks queued by the audio thread.
  virtual void pump() = 0;
};

// SDL_mixer when a device opens; the simulated mixer otherwise (the app runs silent).
std::unique_ptr<Audio> makeSdlMixerAudio(const std::string& contentDir);
// Follows the app clock; durations from the decoded files. For headless runs and tests.
class Clock;
std::unique_ptr<Audio> makeSimulatedAudio(const Clock& clock, const std::string& contentDir);

}  // namespace plat
