#include "platform/audio/sound_file.h"

#include <sndfile.h>

#include "platform/system/system.h"

namespace plat {

std::string resolveSoundPath(const std::string& contentDir, const std::string& path) {
  Folders folders;
  folders.content = contentDir;
  return folders.resolve(path);
}

std::optional<double> soundFileDurationMs(const std::string& path) {
  // libsndfile reads the same formats SDL_mixer plays, MP3 through mpg123 with the encoder
  // delay trimmed, so the length matches what the mixer would play to the sample.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return std::nullopt;
  sf_close(file);
  if (info.samplerate <= 0 || info.frames <= 0) return std::nullopt;
  return static_cast<double>(info.frames) * 1000.0 / info.samplerate;
}

}  // namespace plat
