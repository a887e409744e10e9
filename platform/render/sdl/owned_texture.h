#pragma once
// A texture with one owner: destroyed when its handle goes, so no path forgets it or frees it
// twice. Handles must go before the renderer that made their textures.

#include <cstddef>
#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

struct TextureDestroyer {
  void operator()(SDL_Texture* t) const;
};

// Move-only; empty when a texture could not be made.
using OwnedTexture = std::unique_ptr<SDL_Texture, TextureDestroyer>;

// A w x h texture to draw into, ARGB8888; empty when the backend refuses one.
OwnedTexture makeTargetTexture(SDL_Renderer* r, int w, int h);
// What a texture weighs: width x height x 4 bytes (0 for none).
std::size_t textureBytes(SDL_Texture* t);

}  // namespace plat
