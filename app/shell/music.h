#pragma once
// The background tune on channel 10: everything any screen does to it goes through the run's one
// Music, which start-up owns and screens reach through Screen::music(). The tune is started once
// at launch and never stopped or restarted.

#include <string>
#include <vector>

#include "app/shell/globals.h"
#include "platform/audio/audio.h"
#include "platform/display/display_object.h"

namespace app {

inline constexpr int kMusicChannel = 10;
inline constexpr const char* kTunePath = "content/audio/main.mp3";
inline constexpr const char* kTuneFolder = "audio";

class Music {
 public:
  // Plays on audio's channel 10 and keeps Appdb.volume; both must outlive it.
  Music(plat::Audio& audio, AppRecord& Appdb) : audio_(audio), Appdb_(Appdb) {}
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;

  // Start-up: starts decoding the tune whole, off the event thread, so the first frame never waits
  // for it (a tune that cannot be loaded is reported; the app then runs without it).
  void loadTune();
  // The tune once it has landed (0 before, or when none).
  plat::SoundId loadedTune() const { return tune_; }
  // Start event: plays the tune looping without end, at Appdb.volume; a tune still being decoded
  // starts as it lands, paused if a screen paused the music meanwhile.
  void startTune();
  // A toggle's sound-on image shows Appdb.volume from now on (at once, and whenever it changes),
  // for as long as it lives.
  void followVolume(plat::DisplayObject& audioOn);
  // Mute toggle tap: 1 -> 0, 0 -> 1 (Appdb.volume, every toggle's sound-on image, channel volume,
  // which stays silent while a video plays); any other value: nothing.
  void muteToggle();
  // Menu's book icon / book's home button.
  void pauseMusic();
  void resumeMusic();
  // A video starts: channel silent, Appdb.volume and the toggles untouched. Returns the video's
  // number for restoreAfterVideo.
  int silenceForVideo();
  // That video has ended: Appdb.volume 1, every toggle shows sound on, whatever came before; the
  // channel's volume 1 unless a later video has started since (it stays silent for that one).
  void restoreAfterVideo(int video);

 private:
  void setHeard(double v);
  void playLandedTune();

  plat::Audio& audio_;
  AppRecord& Appdb_;
  plat::SoundId tune_ = 0;
  // The tune is decoded off the event thread, so it may land after the start event and after a
  // screen paused it: what it should be doing is kept here and applied when it lands.
  bool tuneWanted_ = false;
  bool tunePaused_ = false;
  // The sound-on images of the toggles built so far, by serial (the dead ones are skipped and dropped).
  std::vector<unsigned long> toggles_;
  // The latest video started, and whether it still plays.
  int latestVideo_ = 0;
  bool videoPlaying_ = false;
};

}  // namespace app
