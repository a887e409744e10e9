#include "app/shell/music.h"

#include <cstdio>

#include "platform/system/content_arrival.h"

namespace app {

// One music state: Appdb.volume, every toggle on the screen and the channel agree (the channel
// is silent while a video plays, whatever the state).
void Music::setHeard(double v) {
  Appdb_.setVolume(v);
  std::erase_if(toggles_, [v](unsigned long serial) {
    plat::DisplayObject* on = plat::liveObject(serial);
    if (on) on->setAlpha(static_cast<float>(v));
    return on == nullptr;
  });
  audio_.setVolume(kMusicChannel, videoPlaying_ ? 0 : static_cast<float>(v));
}

void Music::playLandedTune() {
  if (tune_ == 0 || !tuneWanted_) return;
  (void)audio_.play(kMusicChannel, tune_, -1);  // the tune loaded: only a mixer gone wrong refuses it
  if (tunePaused_) audio_.pause(kMusicChannel);
}

void Music::loadTune() {
  tune_ = 0;
  tuneWanted_ = tunePaused_ = false;
  // In a browser the tune arrives after the menu's first frame (no sound plays before a touch).
  plat::whenContentArrived({kTuneFolder}, [this] {
    audio_.loadAsync(kTunePath, [this](plat::Result<plat::SoundId> loaded) {
      tune_ = loaded.valueOr(0);
      if (!loaded)
        std::fprintf(stderr, "pebblelite: the background tune %s could not be loaded (%s)\n", kTunePath,
                     loaded.reason().c_str());
      playLandedTune();
    });
  });
}

void Music::startTune() {
  videoPlaying_ = false;
  tuneWanted_ = true;
  playLandedTune();
  audio_.setVolume(kMusicChannel, static_cast<float>(Appdb_.volume()));
}

void Music::followVolume(plat::DisplayObject& audioOn) {
  audioOn.setAlpha(static_cast<float>(Appdb_.volume()));
  toggles_.push_back(audioOn.serial());
}

void Music::muteToggle() {
  const double v = Appdb_.volume();
  if (v == 1)
    setHeard(0);
  else if (v == 0)
    setHeard(1);
}

void Music::pauseMusic() {
  tunePaused_ = true;
  audio_.pause(kMusicChannel);
}

void Music::resumeMusic() {
  tunePaused_ = false;
  audio_.resume(kMusicChannel);
}

int Music::silenceForVideo() {
  videoPlaying_ = true;
  audio_.setVolume(kMusicChannel, 0);
  return ++latestVideo_;
}

// A video replaced by the next one ends while that one starts: the state turns on, the tune stays silent.
void Music::restoreAfterVideo(int video) {
  if (video == latestVideo_) videoPlaying_ = false;
  setHeard(1);
}

}  // namespace app
