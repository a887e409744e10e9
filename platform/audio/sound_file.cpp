#include "platform/audio/sound_file.h"

#include "platform/system/atomic_file.h"
#include "platform/system/system.h"

namespace plat {

std::string resolveSoundPath(const std::string& contentDir, const std::string& path) {
  Folders folders;
  folders.content = contentDir;
  return folders.resolve(path);
}

Failure soundFileFailure(SNDFILE* file) {
  std::string reason = sf_strerror(file);
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
  return {reason, EILSEQ};
}

Result<SNDFILE*> openSoundFile(const std::string& path, SF_INFO& info) {
  // Opened here rather than by libsndfile, which says a file of another format "does not exist",
  // and without waiting: a FIFO in a recording's place must not hold the event thread.
  const Result<int> fd = openRegularFile(path);
  if (!fd) return fd.failure();
  info = {};
  SNDFILE* file = sf_open_fd(*fd, SFM_READ, &info, SF_TRUE);
  if (!file) return soundFileFailure();  // the descriptor is closed with the failed open
  return file;
}

Result<double> soundFileDurationMs(const std::string& path) {
  // libsndfile reads the same formats SDL_mixer plays, MP3 through mpg123 with the encoder
  // delay trimmed, so the length matches what the mixer would play to the sample.
  SF_INFO info{};
  const Result<SNDFILE*> file = openSoundFile(path, info);
  if (!file) return file.failure();
  sf_close(*file);
  if (info.samplerate <= 0 || info.frames <= 0) return Failure{"it holds no sound", EILSEQ};
  return static_cast<double>(info.frames) * 1000.0 / info.samplerate;
}

}  // namespace plat
