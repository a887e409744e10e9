#include "app/shell/music.h"

#include <cstdio>
#include <vector>

#include "app/shell/common_controls.h"
#include "app/shell/globals.h"
#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"

namespace app {

namespace {

plat::SoundId tune = 0;
// The tune is decoded off the event thread, so it may land after the start event and after a
// screen paused it: what it should be doing is kept here and applied when it lands.
bool tuneWanted = false;
bool tunePaused = false;
// The sound-on images of the toggles built so far, by serial (the dead ones are skipped and dropped).
std::vector<unsigned long> toggles;
// The latest video started, and whether it still plays.
int latestVideo = 0;
bool videoPlaying = false;

plat::Audio& audio() { return plat::Runtime::get().audio(); }

// One music state: Appdb.volume, every toggle on the screen and the channel agree (the channel
// is silent while a video plays, whatever the state).
void setHeard(double v) {
  Appdb.setVolume(v);
  std::erase_if(toggles, [v](unsigned long serial) {
    plat::DisplayObject* on = plat::liveObject(serial);
    if (on) on->setAlpha(static_cast<float>(v));
    return on == nullptr;
  });
  audio().setVolume(kMusicChannel, videoPlaying ? 0 : static_cast<float>(v));
}

void playLandedTune() {
  if (tune == 0 || !tuneWanted) return;
  audio().play(kMusicChannel, tune, -1);
  if (tunePaused) audio().pause(kMusicChannel);
}

}  // namespace

void loadTune() {
  tune = 0;
  tuneWanted = tunePaused = false;
  audio().loadAsync(kTunePath, [](plat::SoundId id) {
    tune = id;
    if (tune == 0) std::fprintf(stderr, "background tune %s could not be loaded\n", kTunePath);
    playLandedTune();
  });
}

plat::SoundId loadedTune() { return tune; }

void startTune() {
  videoPlaying = false;
  tuneWanted = true;
  playLandedTune();
  audio().setVolume(kMusicChannel, static_cast<float>(Appdb.volume()));
}

void followVolume(plat::DisplayObject& audioOn) { toggles.push_back(audioOn.serial()); }

void muteToggle() {
  const double v = Appdb.volume();
  if (v == 1)
    setHeard(0);
  else if (v == 0)
    setHeard(1);
}

void pauseMusic() {
  tunePaused = true;
  audio().pause(kMusicChannel);
}

void resumeMusic() {
  tunePaused = false;
  audio().resume(kMusicChannel);
}
int silenceForVideo() {
  videoPlaying = true;
  audio().setVolume(kMusicChannel, 0);
  return ++latestVideo;
}

// A video replaced by the next one ends while that one starts: the state turns on, the tune stays silent.
void restoreAfterVideo(int video) {
  if (video == latestVideo) videoPlaying = false;
  setHeard(1);
}

}  // namespace app
