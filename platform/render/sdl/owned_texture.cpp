/*
 * Makes, frees and measures SDL textures for the owning handle.
 */
#include "platform/render/sdl/owned_texture.h"

#include <SDL.h>

namespace plat {

void TextureDestroyer::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

OwnedTexture makeTargetTexture(SDL_Renderer* r, int w, int h) {
  return OwnedTexture(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
}

std::size_t textureBytes(SDL_Texture* t) {
  int w = 0, h = 0;
  // With no texture both sides stay 0, giving 0 bytes; a 100 x 50 one gives 20000.
  if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

}  // namespace plat
