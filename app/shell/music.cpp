#include "app/shell/music.h"

#include <cstdio>

#include "app/shell/common_controls.h"
#include "app/shell/globals.h"
#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"

namespace app {

namespace {

plat::SoundId tune = 0;

plat::Audio& audio() { return plat::Runtime::get().audio(); }

void setHeard(MuteToggle& toggle, double v) {
  Appdb.setVolume(v);
  if (toggle.audio_on) toggle.audio_on->setAlpha(static_cast<float>(v));
  audio().setVolume(kMusicChannel, static_cast<float>(v));
}

}  // namespace

plat::SoundId loadTune() {
  tune = audio().load(kTunePath);
  if (tune == 0) std::fprintf(stderr, "background tune %s could not be loaded\n", kTunePath);
  return tune;
}

plat::SoundId loadedTune() { return tune; }

void startTune() {
  if (tune != 0) audio().play(kMusicChannel, tune, -1);
  audio().setVolume(kMusicChannel, static_cast<float>(Appdb.volume()));
}

void muteToggle(MuteToggle& toggle) {
  const double v = Appdb.volume();
  if (v == 1)
    setHeard(toggle, 0);
  else if (v == 0)
    setHeard(toggle, 1);
}

void pauseMusic() { audio().pause(kMusicChannel); }
void resumeMusic() { audio().resume(kMusicChannel); }
void silenceForVideo() { audio().setVolume(kMusicChannel, 0); }
void restoreAfterVideo(MuteToggle& toggle) { setHeard(toggle, 1); }

}  // namespace app
