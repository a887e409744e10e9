#pragma once
// What the audio backends share: where a sound file's path points, how long it plays, and why a
// play is refused.

#include <sndfile.h>

#include <cerrno>
#include <string>

#include "platform/system/result.h"

namespace plat {

// "content/audio/x.mp3" inside contentDir; absolute paths stay as they are.
std::string resolveSoundPath(const std::string& contentDir, const std::string& path);
// The file opened by libsndfile for reading, its format in info; the caller closes it. Fails with
// the system's reason when it cannot be opened ("not a regular file" for a FIFO or a device in its
// place, which is never waited on), and libsndfile's when it is no sound libsndfile reads.
Result<SNDFILE*> openSoundFile(const std::string& path, SF_INFO& info);
// libsndfile's reason for the last failure on file (nullptr: on opening), as a clause.
Failure soundFileFailure(SNDFILE* file = nullptr);
// Playing time of a decodable sound file (mp3, wav, aif, ogg, flac); fails with libsndfile's reason
// when it does not decode.
Result<double> soundFileDurationMs(const std::string& path);
// A play on a channel outside 1..16, or of a sound that is not loaded, or of a part with nothing in it.
inline Failure noSuchChannel(int channel) { return {"there is no channel " + std::to_string(channel), EINVAL}; }
inline Failure noSuchSound(int sound) { return {"no sound " + std::to_string(sound) + " is loaded", EINVAL}; }
inline Failure emptyPart(double fromMs, double untilMs) {
  return {"the part " + std::to_string(static_cast<long long>(fromMs)) + "-" + std::to_string(static_cast<long long>(untilMs)) +
              " ms holds none of the sound",
          EINVAL};
}

}  // namespace plat
