#pragma once
// The render targets drawing nests into (the frame, group caches, mask layers), each with its
// own clip. Every change of target or clip sends the shape batch first, so its triangles land
// in the target and clip they were drawn for.

#include <optional>
#include <vector>

#include "platform/render/damage_region.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class ShapeBatch;

// Where two boxes overlap; an empty box where they do not.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b);

class RenderTargets {
 public:
  struct Target {
    SDL_Texture* texture;
    int w, h;
    std::optional<PixelBox> clip;  // none: the whole target
  };

  RenderTargets(SDL_Renderer* r, ShapeBatch& batch) : r_(r), batch_(batch) {}

  // Draws into t (w x h pixels) until the matching pop, clipped when a clip is given.
  void push(SDL_Texture* t, int w, int h, const SDL_Rect* clip = nullptr);
  // Back to the target outside; none left: the window.
  void pop();
  // The innermost target's clip (nullptr: none).
  void setClip(const SDL_Rect* clip);
  // Makes the innermost target current again, after something else set another one.
  void apply();
  // Narrows the clip to r; returns what restoreClip puts back.
  std::optional<PixelBox> narrowClip(const SDL_Rect& r);
  // The clip narrowClip returned, back in place.
  void restoreClip(std::optional<PixelBox> old);
  // The innermost target's pixels, and the part of them drawing reaches.
  SDL_Rect rect() const;
  SDL_Rect clip() const;
  // Makes every pixel of the current target transparent, whatever the clip.
  void clearTransparent();
  // Nothing pushed: drawing goes to the window.
  bool empty() const { return targets_.empty(); }
  // The innermost target.
  const Target& back() const { return targets_.back(); }

 private:
  SDL_Renderer* r_;
  ShapeBatch& batch_;
  std::vector<Target> targets_;
};

}  // namespace plat
