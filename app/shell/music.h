#pragma once
// The background tune on channel 10: everything any screen does to it goes through here.
// The tune is started once at launch and never stopped or restarted.

#include <string>

#include "platform/audio/audio.h"

namespace app {

struct MuteToggle;

inline constexpr int kMusicChannel = 10;
inline constexpr const char* kTunePath = "content/audio/main.mp3";

// Start-up: loads the tune whole (0 when it cannot be loaded; the app then runs without it).
plat::SoundId loadTune();
// The tune loaded at start (0 when none).
plat::SoundId loadedTune();
// Start event: plays the loaded tune looping without end, at Appdb.volume.
void startTune();
// Mute toggle tap: 1 -> 0, 0 -> 1 (Appdb.volume, the sound-on image, channel volume); any other value: nothing.
void muteToggle(MuteToggle& toggle);
// Menu's book icon / book's home button.
void pauseMusic();
void resumeMusic();
// A video starts: channel silent, Appdb.volume and the toggle untouched.
void silenceForVideo();
// The video has ended: Appdb.volume 1, toggle shows sound on, channel volume 1, whatever came before.
void restoreAfterVideo(MuteToggle& toggle);

}  // namespace app
