#include "platform/audio/sdlmixer/mixer_sound.h"

#include <SDL_mixer.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/system/atomic_file.h"

namespace plat {

Result<MixerSound> MixerSound::load(const std::string& path, MixerFormat format, long long streamAboveFrames) {
  // Looked at first, without waiting: SDL_mixer's own open would wait on a FIFO, and says only
  // that it had no file, not why.
  const Result<int> checked = openRegularFile(path);
  if (!checked) return checked.failure();
  ::close(*checked);
  MixerSound sound;
  if (auto encoded = EncodedSound::read(path, format, streamAboveFrames)) {
    const std::size_t bytes = static_cast<std::size_t>(encoded->frames()) * static_cast<std::size_t>(format.channels) * 2;
    // Read-only anonymous pages that are never written all map the kernel's one zero page.
    void* pages = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages != MAP_FAILED) {
      sound.pages_ = pages;
      sound.pageBytes_ = bytes;
      sound.chunk_ = Mix_QuickLoad_RAW(static_cast<Uint8*>(pages), static_cast<Uint32>(bytes));
      sound.encoded_ = std::move(encoded);
      if (sound.chunk_) return sound;
      sound.free();
    }
  }
  SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
  if (!source) return Failure{SDL_GetError(), EIO};
  // Closed here whatever happens: some of SDL_mixer's decoders keep a source they fail on.
  sound.chunk_ = Mix_LoadWAV_RW(source, 0);
  if (!sound.chunk_) {
    const Failure undecodable{Mix_GetError(), EILSEQ};
    SDL_RWclose(source);
    return undecodable;
  }
  SDL_RWclose(source);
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
