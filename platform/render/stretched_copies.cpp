/*
 * Keeps one rendered copy of a source texture per size asked for, and owns those copies through
 * raw pointers. Whatever removes an entry therefore destroys its texture as well: clear, forget
 * and dropUnused each do both. get reuses a match and stamps its frame, or draws a new copy, which
 * leaves the render target changed.
 */
#include "platform/render/stretched_copies.h"

#include <SDL.h>

#include <algorithm>

namespace plat {

namespace {
constexpr unsigned long kKeepFrames = 120;
}

StretchedCopies::~StretchedCopies() { clear(); }

void StretchedCopies::clear() {
  for (const Copy& c : copies_) SDL_DestroyTexture(c.texture);
  copies_.clear();
}

SDL_Texture* StretchedCopies::get(SDL_Texture* src, int w, int h, unsigned long frame) {
  for (Copy& c : copies_)
    if (c.src == src && c.w == w && c.h == h) {
      c.lastUsed = frame;
      return c.texture;
    }
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  SDL_SetRenderTarget(r_, t);
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  SDL_BlendMode mode{};
  SDL_GetTextureBlendMode(src, &mode);
  // Without blending the copy takes the source's alpha unchanged; the source's own mode is put
  // back after the draw.
  SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(src, 255, 255, 255);
  SDL_SetTextureAlphaMod(src, 255);
  SDL_RenderCopy(r_, src, nullptr, nullptr);
  SDL_SetTextureBlendMode(src, mode);
  copies_.push_back({src, t, w, h, frame});
  return t;
}

void StretchedCopies::forget(SDL_Texture* src) {
  auto gone = [&](const Copy& c) {
    if (c.src != src) return false;
    SDL_DestroyTexture(c.texture);
    return true;
  };
  // remove_if calls the test exactly once per copy, so destroying the texture inside it happens
  // once.
  copies_.erase(std::remove_if(copies_.begin(), copies_.end(), gone), copies_.end());
}

void StretchedCopies::dropUnused(unsigned long frame) {
  auto stale = [&](const Copy& c) {
    // A copy last used in frame 10 stays in frame 130 and goes in 131. The subtraction is
    // unsigned, so frame must not be behind lastUsed.
    if (frame - c.lastUsed <= kKeepFrames) return false;
    SDL_DestroyTexture(c.texture);
    return true;
  };
  copies_.erase(std::remove_if(copies_.begin(), copies_.end(), stale), copies_.end());
}

std::size_t StretchedCopies::bytes() const {
  std::size_t b = 0;
  for (const Copy& c : copies_) b += static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h) * 4;
  return b;
}

}  // namespace plat
