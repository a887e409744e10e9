#pragma once
// For the software renderer: each texture stretched once, unclipped, to a size it is drawn at.
// Its stretched copies are rounded afresh for every clip, so a copy cut by a damage box would
// not match the same copy drawn whole; an unstretched copy of a stretched texture always does,
// and costs less every frame after the first.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/render/sdl/owned_texture.h"

namespace plat {

class StretchedCopies {
 public:
  explicit StretchedCopies(SDL_Renderer* r) : r_(r) {}
  StretchedCopies(const StretchedCopies&) = delete;
  StretchedCopies& operator=(const StretchedCopies&) = delete;

  // src at w x h pixels; nullptr when no texture can be made. Leaves the render target unset:
  // the caller sets its own again.
  SDL_Texture* get(SDL_Texture* src, int w, int h, unsigned long frame);
  // src is about to be destroyed, or its pixels to change: its copies go.
  void forget(SDL_Texture* src);
  // Every copy goes (before the renderer they were made with).
  void clear();
  // Copies not drawn for a while go (a turned or growing image leaves one per size).
  void dropUnused(unsigned long frame);
  std::size_t bytes() const;
  std::size_t count() const { return copies_.size(); }

 private:
  struct Copy {
    SDL_Texture* src;
    OwnedTexture texture;
    int w, h;
    unsigned long lastUsed;
  };
  SDL_Renderer* r_;
  std::vector<Copy> copies_;
};

}  // namespace plat
