/*
 * Plays sounds without a device: only durations are read from the files, and a channel's position
 * is worked out from the clock. Time played is heldMs plus, unless paused, the time since
 * resumedAtMs; settle folds the two together and uses up finished loops. Queries compute from the
 * same fields without changing them, so they are right between pumps. Callbacks are queued by
 * finish and loadAsync and run only in pump.
 */
#include "platform/audio/simulated/simulated_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_file.h"

namespace plat {

// An owned clock wins over the one passed in. clock_ is set from ownedClock_, so ownedClock_ must
// be declared before it.
SimulatedAudio::SimulatedAudio(const Clock& clock, std::string contentDir, std::unique_ptr<Clock> ownedClock)
    : ownedClock_(std::move(ownedClock)), clock_(ownedClock_ ? *ownedClock_ : clock), contentDir_(std::move(contentDir)) {}

Result<SoundId> SimulatedAudio::load(const std::string& path) {
  const Result<double> ms = soundFileDurationMs(resolveSoundPath(contentDir_, path));
  if (!ms) return ms.failure();
  SoundId id = nextSound_++;
  sounds_[id] = {*ms, path};
  return id;
}

void SimulatedAudio::loadAsync(const std::string& path, std::function<void(Result<SoundId>)> done) {
  // Reading the length is quick; the answer still arrives on a later pump, as a real decode would.
  loaded_.emplace_back(std::move(done), load(path));
}

void SimulatedAudio::release(SoundId sound) {
  if (!sounds_.count(sound)) return;
  // Channels are stopped before the sound goes, as one left playing it would find a duration of 0.
  for (auto& c : channels_)
    if (c.sound == sound) finish(c, false);
  sounds_.erase(sound);
}

SimulatedAudio::Channel* SimulatedAudio::channelAt(int channel) {
  return channel >= 1 && channel <= kChannels ? &channels_[channel - 1] : nullptr;
}

const SimulatedAudio::Channel* SimulatedAudio::channelAt(int channel) const {
  return channel >= 1 && channel <= kChannels ? &channels_[channel - 1] : nullptr;
}

Result<> SimulatedAudio::play(int channel, SoundId sound, int loops, std::function<void(bool)> onComplete) {
  Channel* c = channelAt(channel);
  if (!c) return noSuchChannel(channel);
  if (!sounds_.count(sound)) return noSuchSound(sound);
  // finish also resets the channel, which drops the previous play's part; nothing below clears it.
  if (c->sound) finish(*c, false);
  c->sound = sound;
  c->loopsLeft = loops < 0 ? -1 : loops;
  c->heldMs = 0;
  c->resumedAtMs = clock_.nowMs();
  c->paused = false;
  c->onComplete = std::move(onComplete);
  return {};
}

Result<> SimulatedAudio::playPart(int channel, SoundId sound, double fromMs, double untilMs,
                                  std::function<void(bool)> onComplete) {
  if (!sounds_.count(sound)) return noSuchSound(sound);
  const double whole = durationMs(sound);
  // In a sound of 5000 ms, 4000 to 9000 becomes 4000 to 5000, while 4000 to 3000 becomes empty and
  // is refused before the channel's current play is touched.
  const double from = std::clamp(fromMs, 0.0, whole), until = std::clamp(untilMs, from, whole);
  if (until <= from) return emptyPart(fromMs, untilMs);
  if (Result<> played = play(channel, sound, 0, std::move(onComplete)); !played) return played;
  channelAt(channel)->part = std::pair(from, until);
  return {};
}

void SimulatedAudio::pause(int channel) {
  Channel* c = channelAt(channel);
  if (!c || !c->sound || c->paused) return;
  // Settled while the channel still counts as running, so the time since resumedAtMs reaches
  // heldMs. This may find the play over and end it, leaving no sound to pause.
  settle(*c);
  if (c->sound) c->paused = true;
}

void SimulatedAudio::resume(int channel) {
  Channel* c = channelAt(channel);
  if (!c || !c->sound || !c->paused) return;
  c->paused = false;
  c->resumedAtMs = clock_.nowMs();
}

void SimulatedAudio::stop(int channel) {
  Channel* c = channelAt(channel);
  if (c && c->sound) finish(*c, false);
}

void SimulatedAudio::setVolume(int channel, float v) {
  if (Channel* c = channelAt(channel)) c->volume = std::clamp(v, 0.0f, 1.0f);
}

float SimulatedAudio::volume(int channel) const {
  const Channel* c = channelAt(channel);
  return c ? c->volume : 0.0f;
}

bool SimulatedAudio::isPlaying(int channel) const {
  const Channel* c = channelAt(channel);
  return c && c->sound && !endedByNow(*c);
}

bool SimulatedAudio::isPaused(int channel) const {
  const Channel* c = channelAt(channel);
  return c && c->sound && c->paused;
}

double SimulatedAudio::durationMs(SoundId sound) const {
  auto it = sounds_.find(sound);
  return it == sounds_.end() ? 0.0 : it->second.ms;
}

double SimulatedAudio::positionMs(int channel) const {
  const Channel* c = channelAt(channel);
  if (!c || !c->sound || endedByNow(*c)) return 0.0;
  double dur = passMs(*c);
  double pos = rawPositionMs(*c);
  // Passes may have gone by since the last settle: with passes of 1000 ms and a loop left, 1300 ms
  // reads as 300. With no loops left the position stops at the end instead of wrapping to 0.
  return (c->part ? c->part->first : 0) + (c->loopsLeft == 0 ? std::min(pos, dur) : std::fmod(pos, dur));
}

std::optional<std::pair<double, double>> SimulatedAudio::partMs(int channel) const {
  const Channel* c = channelAt(channel);
  return c && c->sound && !endedByNow(*c) ? c->part : std::nullopt;
}

double SimulatedAudio::passMs(const Channel& c) const {
  return c.part ? c.part->second - c.part->first : durationMs(c.sound);
}

std::string SimulatedAudio::channelFile(int channel) const {
  if (!isPlaying(channel)) return {};
  auto it = sounds_.find(channelAt(channel)->sound);
  return it == sounds_.end() ? std::string() : it->second.path;
}

double SimulatedAudio::rawPositionMs(const Channel& c) const {
  return c.paused ? c.heldMs : c.heldMs + (clock_.nowMs() - c.resumedAtMs);
}

bool SimulatedAudio::endedByNow(const Channel& c) const {
  if (c.loopsLeft < 0) return false;
  // loopsLeft counts the extra passes: 1000 ms with one loop left ends at 2000.
  return rawPositionMs(c) >= passMs(c) * (c.loopsLeft + 1);
}

void SimulatedAudio::settle(Channel& c) {
  double dur = passMs(c);
  double pos = rawPositionMs(c);
  if (pos >= dur) {
    // With passes of 1000 ms and loopsLeft 2, 2500 ms uses up both loops and leaves 500 ms; at
    // 3000 ms, 3 passes exceed 2 and the play is complete.
    double passes = std::floor(pos / dur);
    if (c.loopsLeft >= 0 && passes > c.loopsLeft) {
      finish(c, true);
      return;
    }
    if (c.loopsLeft > 0) c.loopsLeft -= static_cast<int>(passes);
    pos -= passes * dur;
  }
  c.heldMs = pos;
  c.resumedAtMs = clock_.nowMs();
}

void SimulatedAudio::finish(Channel& c, bool completed) {
  if (c.onComplete) completions_.emplace_back(std::move(c.onComplete), completed);
  // Volume belongs to the channel and outlives the play; the rest returns to its defaults.
  float volume = c.volume;
  c = Channel{};
  c.volume = volume;
}

void SimulatedAudio::pump() {
  for (auto& c : channels_)
    if (c.sound && !c.paused) settle(c);
  // Callbacks may play, stop or load again: take the queues first.
  auto loaded = std::move(loaded_);
  loaded_.clear();
  // A completion queued by a callback below, say by stopping a channel, waits for the next pump.
  auto completions = std::move(completions_);
  completions_.clear();
  for (auto& [done, id] : loaded) done(std::move(id));
  for (auto& [f, completed] : completions) f(completed);
}

std::unique_ptr<Audio> makeSimulatedAudio(const Clock& clock, const std::string& contentDir) {
  return std::make_unique<SimulatedAudio>(clock, contentDir);
}

}  // namespace plat
