/*
 * Keeps textures redrawn at a given size, found again by source, width and height. A miss in get
 * renders the source into a new target texture; a hit only stamps the frame, which dropUnused
 * later measures age by. The source pointer is just a key here, so forget has to run before that
 * address can mean another texture.
 */
#include "platform/render/sdl/stretched_copies.h"

#include <SDL.h>

#include <utility>

namespace plat {

namespace {
constexpr unsigned long kKeepFrames = 120;
}

void StretchedCopies::clear() { copies_.clear(); }

SDL_Texture* StretchedCopies::get(SDL_Texture* src, int w, int h, unsigned long frame) {
  for (Copy& c : copies_)
    if (c.src == src && c.w == w && c.h == h) {
      c.lastUsed = frame;
      return c.texture.get();
    }
  OwnedTexture t = makeTargetTexture(r_, w, h);
  if (!t) return nullptr;
  SDL_SetRenderTarget(r_, t.get());
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  SDL_BlendMode mode{};
  SDL_GetTextureBlendMode(src, &mode);
  // Blending is off so the source's alpha is written as it is, not mixed with the cleared target.
  SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(src, 255, 255, 255);
  SDL_SetTextureAlphaMod(src, 255);
  SDL_RenderCopy(r_, src, nullptr, nullptr);
  SDL_SetTextureBlendMode(src, mode);
  copies_.push_back({src, std::move(t), w, h, frame});
  return copies_.back().texture.get();
}

void StretchedCopies::forget(SDL_Texture* src) {
  std::erase_if(copies_, [&](const Copy& c) { return c.src == src; });
}

void StretchedCopies::dropUnused(unsigned long frame) {
  std::erase_if(copies_, [&](const Copy& c) { return frame - c.lastUsed > kKeepFrames; });
}

std::size_t StretchedCopies::bytes() const {
  std::size_t b = 0;
  for (const Copy& c : copies_) b += static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h) * 4;
  return b;
}

}  // namespace plat
