/*
 * Decodes a sound file with libsndfile and has an SDL audio stream mix and resample it to mono
 * 16-bit samples at kAlignRate. Rate, channels and length are checked before the stream is made; a
 * failed conversion leaves the samples empty, which the last check turns into a Failure.
 */
#include "platform/speech/speech_samples.h"

#include <SDL.h>
#include <sndfile.h>

#include <cerrno>
#include <string>

#include "platform/audio/sound_file.h"
#include "platform/speech/forced_aligner.h"

namespace plat::speech {

Result<std::vector<int16_t>> readSpeechSamples(const std::string& path) {
  SF_INFO info{};
  const Result<SNDFILE*> opened = openSoundFile(path, info);
  if (!opened) return opened.failure();
  SNDFILE* file = *opened;
  if (info.samplerate <= 0 || info.channels <= 0 || info.channels > 8) {
    sf_close(file);
    return Failure{"it holds no sound the aligner can hear", EILSEQ};
  }
  // Frames, not single samples, so the channel count plays no part: at 44100 Hz the limit is 600 *
  // 44100 = 26460000.
  if (info.frames > static_cast<sf_count_t>(kMaxSpeechSeconds * info.samplerate)) {
    sf_close(file);
    return Failure{"longer than " + std::to_string(static_cast<int>(kMaxSpeechSeconds / 60)) + " minutes", EFBIG};
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(info.channels), info.samplerate,
                                               AUDIO_S16SYS, 1, kAlignRate);
  if (!stream) {
    const Failure refused{SDL_GetError(), ENOMEM};
    sf_close(file);
    return refused;
  }
  // Block by block, so a long recording never sits in memory twice at the file's rate.
  std::vector<float> block(4096 * static_cast<size_t>(info.channels));
  bool converted = true;
  // got counts frames but the stream takes bytes: a full stereo block is 4096 * 2 * 4 = 32768.
  for (sf_count_t got; converted && (got = sf_readf_float(file, block.data(), 4096)) > 0;)
    converted = SDL_AudioStreamPut(stream, block.data(), static_cast<int>(got * info.channels * sizeof(float))) == 0;
  sf_close(file);
  std::vector<int16_t> samples;
  // The resampler holds back its latest input until flushed; without this the recording's end
  // could be missing.
  if (converted && SDL_AudioStreamFlush(stream) == 0) {
    samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
    const int bytes = SDL_AudioStreamGet(stream, samples.data(), static_cast<int>(samples.size() * sizeof(int16_t)));
    // SDL returns -1 on failure, which must not reach the size_t cast.
    samples.resize(bytes > 0 ? static_cast<size_t>(bytes) / sizeof(int16_t) : 0);
  }
  SDL_FreeAudioStream(stream);
  if (samples.empty()) return Failure{"it holds no sound", ENODATA};
  return samples;
}

}  // namespace plat::speech
