#pragma once
// A sound as the mixer holds it: decoded whole, or (long ones) kept encoded and decoded while it
// plays. SDL_mixer plays only chunks, so a streamed sound's chunk has the sound's length but lies
// on pages that are mapped and never written: reading them costs no memory, and the stream's
// effect writes the real samples over each buffer the mixer takes from them.

#include <memory>
#include <string>

#include "platform/audio/sdlmixer/sound_stream.h"
#include "platform/system/result.h"

struct Mix_Chunk;

namespace plat {

class MixerSound {
 public:
  // Streams the file when it plays longer than streamAboveFrames and decodes as the mixer plays,
  // else decodes it whole; fails with SDL_mixer's reason when it does not load. Needs the mixer opened.
  static Result<MixerSound> load(const std::string& path, MixerFormat format, long long streamAboveFrames);
  MixerSound() = default;
  MixerSound(MixerSound&& other) noexcept;
  MixerSound& operator=(MixerSound&& other) noexcept;
  ~MixerSound();
  explicit operator bool() const { return chunk_ != nullptr; }
  Mix_Chunk* chunk() const { return chunk_; }
  // The bytes a play decodes from; null for a sound decoded whole.
  const std::shared_ptr<const EncodedSound>& encoded() const { return encoded_; }

 private:
  void free();
  Mix_Chunk* chunk_ = nullptr;
  std::shared_ptr<const EncodedSound> encoded_;
  void* pages_ = nullptr;
  std::size_t pageBytes_ = 0;
};

}  // namespace plat
