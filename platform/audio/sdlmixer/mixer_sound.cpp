/*
 * Builds sounds for SDL_mixer and owns what they hold. Loading tries the streamed form first,
 * encoded bytes beside a chunk over blank pages, and falls back to decoding the whole file when
 * any step of that fails. Moving empties the source, so chunk and pages have one owner, and
 * destruction and move assignment both release through free().
 */
#include "platform/audio/sdlmixer/mixer_sound.h"

#include <SDL_mixer.h>
#include <sys/mman.h>

#include <utility>

namespace plat {

MixerSound MixerSound::load(const std::string& path, MixerFormat format, long long streamAboveFrames) {
  MixerSound sound;
  if (auto encoded = EncodedSound::read(path, format, streamAboveFrames)) {
    // Two bytes a sample: 44100 stereo frames take 176400 bytes.
    const std::size_t bytes = static_cast<std::size_t>(encoded->frames()) * static_cast<std::size_t>(format.channels) * 2;
    // Read-only anonymous pages that are never written all map the kernel's one zero page.
    void* pages = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages != MAP_FAILED) {
      sound.pages_ = pages;
      sound.pageBytes_ = bytes;
      sound.chunk_ = Mix_QuickLoad_RAW(static_cast<Uint8*>(pages), static_cast<Uint32>(bytes));
      sound.encoded_ = std::move(encoded);
      if (sound.chunk_) return sound;
      // Drops the encoded bytes too, so the fallback below is not mistaken for a streamed sound.
      sound.free();
    }
  }
  sound.chunk_ = Mix_LoadWAV(path.c_str());
  return sound;
}

MixerSound::MixerSound(MixerSound&& other) noexcept
    : chunk_(std::exchange(other.chunk_, nullptr)),
      encoded_(std::move(other.encoded_)),
      pages_(std::exchange(other.pages_, nullptr)),
      pageBytes_(std::exchange(other.pageBytes_, 0)) {}

MixerSound& MixerSound::operator=(MixerSound&& other) noexcept {
  // Without this test, assigning a sound to itself would free it first.
  if (this != &other) {
    free();
    chunk_ = std::exchange(other.chunk_, nullptr);
    encoded_ = std::move(other.encoded_);
    pages_ = std::exchange(other.pages_, nullptr);
    pageBytes_ = std::exchange(other.pageBytes_, 0);
  }
  return *this;
}

MixerSound::~MixerSound() { free(); }

void MixerSound::free() {
  // The chunk over the pages does not own them (Mix_QuickLoad_RAW), so it goes first.
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
  if (pages_) munmap(pages_, pageBytes_);
  pages_ = nullptr;
  pageBytes_ = 0;
  encoded_.reset();
}

}  // namespace plat
