#pragma once
// SDL_mixer on a real (or SDL dummy/disk) audio device. Channel-finished callbacks arrive on the
// audio thread (natural end) or inside Mix_HaltChannel (stop); both are queued, tagged with the
// play they belong to, and handed to the event thread by pump(). Sounds longer than a few
// seconds are decoded while they play (see mixer_sound.h), each play by a stream of its own.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sdlmixer/chunk_loader.h"

struct Mix_Chunk;

namespace plat {

class SdlMixerAudio : public Audio {
 public:
  // Sounds playing longer than this are decoded while they play, shorter ones whole at load.
  static constexpr double kStreamAboveMs = 10000;
  // Opens the device at 44100 Hz, 16-bit stereo; fails with SDL's reason when none opens.
  static Result<std::unique_ptr<SdlMixerAudio>> open(const std::string& contentDir,
                                                     double streamAboveMs = kStreamAboveMs);
  ~SdlMixerAudio() override;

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
  std::optional<double> heardMs(int channel) const override;
  std::string channelFile(int channel) const override;
  void pump() override;

 private:
  struct Sound {
    MixerSound loaded;
    long long frames;
    std::string path;  // as the caller gave it
  };
  struct Finished {
    unsigned long play;
    bool completed;
  };
  // What the mixer has taken of a channel's sound, and when it last took some.
  struct Played {
    long long frames = 0;
    long long atNs = 0;  // steady clock
  };
  SdlMixerAudio(std::string contentDir, MixerFormat format, long long streamAboveFrames);
  Played played(int mix) const;
  double outputLatencyMs() const;
  static void channelFinished(int mixChannel);
  static void countPlayed(int mixChannel, void* stream, int len, void* self);
  static void fillFromStream(int mixChannel, void* stream, int len, void* soundStream);
  Result<SoundId> adopt(Result<MixerSound> sound, const std::string& path);
  // Frames [first, first + frames) of sound on channel, loops extra times; frames < 0: the whole.
  Result<> start(int channel, SoundId sound, int loops, long long first, long long frames, std::function<void(bool)> onComplete);
  // After the channel is halted: what its last play held goes.
  void forgetPlay(int mix);
  struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const;
  };

  static SdlMixerAudio* current_;
  std::string contentDir_;
  MixerFormat format_;
  int bytesPerFrame_;
  long long streamAboveFrames_;
  std::thread::id eventThread_;
  std::map<SoundId, Sound> sounds_;
  SoundId nextSound_ = 1;
  unsigned long nextPlay_ = 1;
  std::array<SoundId, kChannels> channelSound_{};
  // The decoder of each channel's streamed play; freed only once the channel is halted, so never
  // while the audio thread fills from it.
  std::array<std::unique_ptr<SoundStream>, kChannels> streams_;
  // A part's chunk over its sound's samples, and where in the sound it begins and ends; freed,
  // like the streams, only once the channel is halted.
  std::array<std::unique_ptr<Mix_Chunk, ChunkFree>, kChannels> parts_;
  std::array<std::optional<std::pair<long long, long long>>, kChannels> partFrames_;
  std::map<unsigned long, std::function<void(bool)>> onComplete_;  // by play
  // Shared with the audio thread.
  std::mutex mutex_;
  std::array<unsigned long, kChannels> livePlay_{};
  std::vector<Finished> finished_;
  mutable std::mutex playedMutex_;
  std::array<Played, kChannels> played_{};
  std::unique_ptr<ChunkLoader> loader_;
};

}  // namespace plat
