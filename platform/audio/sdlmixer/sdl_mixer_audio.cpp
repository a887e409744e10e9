#include "platform/audio/sdlmixer/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/audio/simulated/simulated_audio.h"
#include "platform/audio/sound_file.h"
#include "platform/system/heap.h"

namespace plat {

namespace {
constexpr int kRate = 44100;  // the content tools encode at this rate: no resampling, no lost tail
constexpr int kBufferFrames = 1024;
bool validChannel(int channel) { return channel >= 1 && channel <= kChannels; }
long long steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SdlMixerAudio* SdlMixerAudio::current_ = nullptr;

Result<std::unique_ptr<SdlMixerAudio>> SdlMixerAudio::open(const std::string& contentDir, double streamAboveMs) {
  if (current_) return Failure{"the mixer is already open", EBUSY};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failure{SDL_GetError(), ENODEV};
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    const Failure refused{Mix_GetError(), ENODEV};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return refused;
  }
  int rate = kRate, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_AllocateChannels(kChannels);
  // Streams write 16-bit samples; a device that took another format gets every sound whole.
  const long long streamAboveFrames =
      format == AUDIO_S16SYS ? static_cast<long long>(streamAboveMs * rate / 1000) : std::numeric_limits<long long>::max();
  std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio(contentDir, {rate, channels}, streamAboveFrames));
  current_ = audio.get();
  Mix_ChannelFinished(&SdlMixerAudio::channelFinished);
  return audio;
}

SdlMixerAudio::SdlMixerAudio(std::string contentDir, MixerFormat format, long long streamAboveFrames)
    : contentDir_(std::move(contentDir)),
      format_(format),
      bytesPerFrame_(format.channels * 2),
      streamAboveFrames_(streamAboveFrames),
      eventThread_(std::this_thread::get_id()),
      loader_(std::make_unique<ChunkLoader>(
          [format, streamAboveFrames](const std::string& path) { return MixerSound::load(path, format, streamAboveFrames); })) {}

SdlMixerAudio::~SdlMixerAudio() {
  loader_.reset();
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (auto& stream : streams_) stream.reset();
  for (auto& part : parts_) part.reset();
  sounds_.clear();
  current_ = nullptr;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::channelFinished(int mixChannel) {
  SdlMixerAudio* self = current_;
  if (!self || mixChannel < 0 || mixChannel >= kChannels) return;
  // A halt calls back synchronously on the caller's (event) thread; a natural end on the audio thread.
  bool completed = std::this_thread::get_id() != self->eventThread_;
  std::lock_guard lock(self->mutex_);
  unsigned long play = std::exchange(self->livePlay_[mixChannel], 0);
  if (play) self->finished_.push_back({play, completed});
}

void SdlMixerAudio::countPlayed(int mixChannel, void*, int len, void* self) {
  auto* audio = static_cast<SdlMixerAudio*>(self);
  if (mixChannel < 0 || mixChannel >= kChannels) return;
  const long long now = steadyNs();
  std::lock_guard lock(audio->playedMutex_);
  Played& p = audio->played_[static_cast<std::size_t>(mixChannel)];
  p.frames += len / audio->bytesPerFrame_;
  p.atNs = now;
}

void SdlMixerAudio::fillFromStream(int, void* stream, int len, void* soundStream) {
  static_cast<SoundStream*>(soundStream)->fill(stream, len);
}

SdlMixerAudio::Played SdlMixerAudio::played(int mix) const {
  std::lock_guard lock(playedMutex_);
  return played_[static_cast<std::size_t>(mix)];
}

double SdlMixerAudio::outputLatencyMs() const {
  // SDL 2 lets no driver report how long a mixed buffer waits before it is heard, so the output is
  // taken to hold one more buffer of the size the mixer was opened with (as the sound servers'
  // and ALSA's double buffering do).
  return kBufferFrames * 1000.0 / format_.rate;
}

Result<SoundId> SdlMixerAudio::adopt(Result<MixerSound> sound, const std::string& path) {
  if (!sound) return sound.failure();
  SoundId id = nextSound_++;
  const long long frames = static_cast<long long>(sound->chunk()->alen) / bytesPerFrame_;
  sounds_[id] = {std::move(sound).value(), frames, path};
  return id;
}

Result<SoundId> SdlMixerAudio::load(const std::string& path) {
  Result<SoundId> id = adopt(MixerSound::load(resolveSoundPath(contentDir_, path), format_, streamAboveFrames_), path);
  returnFreedMemory();  // decoding whole frees as much as it keeps
  return id;
}

void SdlMixerAudio::loadAsync(const std::string& path, std::function<void(Result<SoundId>)> done) {
  loader_->request(resolveSoundPath(contentDir_, path), [this, path, done = std::move(done)](Result<MixerSound> sound) {
    done(adopt(std::move(sound), path));
  });
}

void SdlMixerAudio::release(SoundId sound) {
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) return;
  for (int ch = 1; ch <= kChannels; ++ch)
    if (channelSound_[ch - 1] == sound) stop(ch);
  sounds_.erase(it);
}

Result<> SdlMixerAudio::play(int channel, SoundId sound, int loops, std::function<void(bool)> onComplete) {
  return start(channel, sound, loops, 0, -1, std::move(onComplete));
}

Result<> SdlMixerAudio::playPart(int channel, SoundId sound, double fromMs, double untilMs,
                                 std::function<void(bool)> onComplete) {
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) return noSuchSound(sound);
  const auto frameAt = [&](double ms) {
    return std::clamp(static_cast<long long>(ms * format_.rate / 1000), 0ll, it->second.frames);
  };
  const long long first = frameAt(fromMs), end = frameAt(untilMs);
  if (end <= first) return emptyPart(fromMs, untilMs);
  return start(channel, sound, 0, first, end - first, std::move(onComplete));
}

void SdlMixerAudio::ChunkFree::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

void SdlMixerAudio::forgetPlay(int mix) {
  Mix_UnregisterAllEffects(mix);
  streams_[mix].reset();
  parts_[mix].reset();
  partFrames_[mix].reset();
}

Result<> SdlMixerAudio::start(int channel, SoundId sound, int loops, long long first, long long frames,
                              std::function<void(bool)> onComplete) {
  if (!validChannel(channel)) return noSuchChannel(channel);
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) return noSuchSound(sound);
  int mix = channel - 1;
  // Halting first ends the previous play (queued as stopped) before this play is marked live,
  // so no finished callback of the old play can be taken for the new one; and once the audio
  // thread lets go of the channel's effects, its old stream and part can go.
  Mix_HaltChannel(mix);
  forgetPlay(mix);
  const Sound& chosen = it->second;
  Mix_Chunk* chunk = chosen.loaded.chunk();
  if (frames >= 0) {
    // The part is a chunk of its own over the sound's samples (a streamed sound's unwritten
    // pages, which its stream fills from the part's first frame on).
    parts_[mix].reset(Mix_QuickLoad_RAW(chunk->abuf + first * bytesPerFrame_, static_cast<Uint32>(frames * bytesPerFrame_)));
    if (!parts_[mix]) return Failure{Mix_GetError(), EIO};
    chunk = parts_[mix].get();
    partFrames_[mix] = std::pair(first, first + frames);
  }
  if (chosen.loaded.encoded()) {
    Result<std::unique_ptr<SoundStream>> stream = SoundStream::open(chosen.loaded.encoded(), format_.channels);
    if (!stream) return stream.failure();
    streams_[mix] = std::move(stream).value();
    streams_[mix]->seek(first);
  }
  unsigned long play = nextPlay_++;
  {
    std::lock_guard lock(mutex_);
    livePlay_[mix] = play;
  }
  {
    // Nothing of the new sound is taken yet; its count runs from this moment.
    std::lock_guard lock(playedMutex_);
    played_[static_cast<std::size_t>(mix)] = {0, steadyNs()};
  }
  // Counted first, so the moment a buffer is taken is stamped before its decoding, not after.
  Mix_RegisterEffect(mix, &SdlMixerAudio::countPlayed, nullptr, this);
  if (streams_[mix]) Mix_RegisterEffect(mix, &SdlMixerAudio::fillFromStream, nullptr, streams_[mix].get());
  if (Mix_PlayChannel(mix, chunk, loops < 0 ? -1 : loops) < 0) {
    const Failure refused{Mix_GetError(), EIO};
    std::lock_guard lock(mutex_);
    livePlay_[mix] = 0;
    return refused;
  }
  channelSound_[mix] = sound;
  if (onComplete) onComplete_[play] = std::move(onComplete);
  return {};
}

void SdlMixerAudio::pause(int channel) {
  if (validChannel(channel)) Mix_Pause(channel - 1);
}

void SdlMixerAudio::resume(int channel) {
  if (validChannel(channel)) Mix_Resume(channel - 1);
}

void SdlMixerAudio::stop(int channel) {
  if (!validChannel(channel)) return;
  Mix_HaltChannel(channel - 1);
  forgetPlay(channel - 1);
  channelSound_[channel - 1] = 0;
}

void SdlMixerAudio::setVolume(int channel, float v) {
  if (validChannel(channel)) Mix_Volume(channel - 1, static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

float SdlMixerAudio::volume(int channel) const {
  return validChannel(channel) ? static_cast<float>(Mix_Volume(channel - 1, -1)) / MIX_MAX_VOLUME : 0.0f;
}

bool SdlMixerAudio::isPlaying(int channel) const { return validChannel(channel) && Mix_Playing(channel - 1); }

bool SdlMixerAudio::isPaused(int channel) const {
  return validChannel(channel) && Mix_Playing(channel - 1) && Mix_Paused(channel - 1);
}

double SdlMixerAudio::durationMs(SoundId sound) const {
  auto it = sounds_.find(sound);
  return it == sounds_.end() ? 0.0 : it->second.frames * 1000.0 / format_.rate;
}

double SdlMixerAudio::positionMs(int channel) const {
  if (!isPlaying(channel)) return 0.0;
  auto it = sounds_.find(channelSound_[channel - 1]);
  if (it == sounds_.end() || it->second.frames <= 0) return 0.0;
  const long long taken = played(channel - 1).frames;
  if (const auto& part = partFrames_[channel - 1])
    return static_cast<double>(std::min(part->first + taken, part->second)) * 1000.0 / format_.rate;
  return static_cast<double>(taken % it->second.frames) * 1000.0 / format_.rate;
}

std::optional<std::pair<double, double>> SdlMixerAudio::partMs(int channel) const {
  if (!isPlaying(channel) || !partFrames_[channel - 1]) return std::nullopt;
  const auto [first, end] = *partFrames_[channel - 1];
  return std::pair(static_cast<double>(first) * 1000.0 / format_.rate, static_cast<double>(end) * 1000.0 / format_.rate);
}

std::optional<double> SdlMixerAudio::heardMs(int channel) const {
  if (!isPlaying(channel)) return std::nullopt;
  const Played p = played(channel - 1);
  // The buffer mixed last leaves the mixer over its own length, and the output holds the latency
  // on top: the listener is that far behind the count, catching up with it while a pause drains.
  const double bufferMs = kBufferFrames * 1000.0 / format_.rate;
  const double behindMs = bufferMs + outputLatencyMs();
  const double sinceMs = static_cast<double>(steadyNs() - p.atNs) / 1e6;
  const double playedMs = static_cast<double>(p.frames) * 1000.0 / format_.rate;
  // Drained (a pause, or a late audio thread): exactly what was played, so a pause holds there.
  return sinceMs >= behindMs ? playedMs : playedMs - behindMs + std::max(0.0, sinceMs);
}

std::string SdlMixerAudio::channelFile(int channel) const {
  if (!isPlaying(channel)) return {};
  auto it = sounds_.find(channelSound_[channel - 1]);
  return it == sounds_.end() ? std::string() : it->second.path;
}

void SdlMixerAudio::pump() {
  for (auto& r : loader_->collect()) r.done(std::move(r.sound));
  std::vector<Finished> finished;
  {
    std::lock_guard lock(mutex_);
    finished.swap(finished_);
  }
  for (const auto& f : finished) {
    auto it = onComplete_.find(f.play);
    if (it == onComplete_.end()) continue;
    auto callback = std::move(it->second);
    onComplete_.erase(it);
    callback(f.completed);
  }
}

std::unique_ptr<Audio> makeSdlMixerAudio(const std::string& contentDir) {
  Result<std::unique_ptr<SdlMixerAudio>> audio = SdlMixerAudio::open(contentDir);
  if (audio) return std::move(audio).value();
  static bool told = false;
  if (!told) {
    std::fprintf(stderr, "pebblelite: no audio device (%s); running silent\n", audio.reason().c_str());
    told = true;
  }
  auto clock = std::make_unique<RealClock>();
  const Clock& followed = *clock;
  return std::make_unique<SimulatedAudio>(followed, contentDir, std::move(clock));
}

}  // namespace plat
