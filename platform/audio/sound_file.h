#pragma once
// What the audio backends share about sound files: where a path points and how long it plays.

#include <optional>
#include <string>

namespace plat {

// "content/audio/x.mp3" inside contentDir; absolute paths stay as they are.
std::string resolveSoundPath(const std::string& contentDir, const std::string& path);
// Playing time of a decodable sound file (mp3, wav, aif, ogg, flac); nothing when it does not decode.
std::optional<double> soundFileDurationMs(const std::string& path);

}  // namespace plat
