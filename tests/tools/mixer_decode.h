#pragma once
// Generated sounds decoded the way the app plays them: SDL_mixer opened at the mixer's
// 44100 Hz in 16-bit stereo, each file loaded whole.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testsound {

inline constexpr int kMixerRate = 44100;

struct MixerDecode {
  int channels = 0;                         // as the mixer opened
  std::vector<std::vector<float>> samples;  // one per file, interleaved frames, -1..1
  std::string failure;                      // empty when the mixer opened as asked and every file decoded
};

// Decodes each of paths through SDL_mixer on the dummy audio driver, stopping at the first failure.
inline MixerDecode decodeWithMixer(const std::vector<std::string>& paths) {
  MixerDecode out;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kMixerRate, AUDIO_S16SYS, 2, 1024) != 0) {
    out.failure = std::string("audio did not open: ") + SDL_GetError();
    return out;
  }
  int rate = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &out.channels);
  if (rate != kMixerRate || format != AUDIO_S16SYS) out.failure = "mixer opened at another rate or format";
  for (const std::string& path : paths) {
    if (!out.failure.empty()) break;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      out.failure = "cannot decode " + path + ": " + Mix_GetError();
      break;
    }
    const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
    std::vector<float>& pcm = out.samples.emplace_back(chunk->alen / 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = s[i] / 32768.f;
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return out;
}

}  // namespace testsound
