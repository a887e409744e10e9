#pragma once
// The background tune on channel 10: everything any screen does to it goes through here.
// The tune is started once at launch and never stopped or restarted.

#include <string>

#include "platform/audio/audio.h"
#include "platform/display/display_object.h"

namespace app {

struct MuteToggle;

inline constexpr int kMusicChannel = 10;
inline constexpr const char* kTunePath = "content/audio/main.mp3";

// Start-up: starts decoding the tune whole, off the event thread, so the first frame never waits
// for it (a tune that cannot be loaded is reported; the app then runs without it).
void loadTune();
// The tune once it has landed (0 before, or when none).
plat::SoundId loadedTune();
// Start event: plays the tune looping without end, at Appdb.volume; a tune still being decoded
// starts as it lands, paused if a screen paused the music meanwhile.
void startTune();
// A toggle's sound-on image shows Appdb.volume from now on, whenever it changes, for as long as it lives.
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

}  // namespace app
