/*
 * Keeps a stack of render targets in step with SDL's own state: the top entry holds the current
 * texture and clip, and apply() writes both to the renderer. Pushing, popping and clip changes
 * flush the batch before they touch the stack; apply() and clearTransparent() do not. Calls that
 * read the top entry need a target pushed first.
 */
#include "platform/render/sdl/render_targets.h"

#include <SDL.h>

#include "platform/render/sdl/shape_batch.h"

namespace plat {

namespace {

std::optional<PixelBox> boxOf(const SDL_Rect* r) {
  if (!r) return std::nullopt;
  return PixelBox{r->x, r->y, r->w, r->h};
}

SDL_Rect rectOf(const PixelBox& b) { return {b.x, b.y, b.w, b.h}; }

void setClipRect(SDL_Renderer* r, const std::optional<PixelBox>& clip) {
  const SDL_Rect rect = clip ? rectOf(*clip) : SDL_Rect{};
  SDL_RenderSetClipRect(r, clip ? &rect : nullptr);
}

}  // namespace

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  // Without an overlap SDL can leave a negative width or height in out.
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

void RenderTargets::push(SDL_Texture* t, int w, int h, const SDL_Rect* clip) {
  batch_.flush(r_);
  targets_.push_back({t, w, h, boxOf(clip)});
  apply();
}

void RenderTargets::pop() {
  batch_.flush(r_);
  targets_.pop_back();
  if (targets_.empty()) {
    SDL_SetRenderTarget(r_, nullptr);
    return;
  }
  apply();
}

void RenderTargets::setClip(const SDL_Rect* clip) {
  batch_.flush(r_);
  targets_.back().clip = boxOf(clip);
  apply();
}

void RenderTargets::apply() {
  const Target& t = targets_.back();
  SDL_SetRenderTarget(r_, t.texture);
  // Must follow the target change, since SDL drops the clip when it switches to a texture.
  setClipRect(r_, t.clip);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

std::optional<PixelBox> RenderTargets::narrowClip(const SDL_Rect& r) {
  batch_.flush(r_);
  std::optional<PixelBox> old = targets_.back().clip;
  // A clip of {0, 0, 100, 100} narrowed by {80, 80, 50, 50} becomes {80, 80, 20, 20}; boxes that
  // miss each other store an empty box, not "no clip".
  const SDL_Rect narrowed = intersect(clip(), r);
  targets_.back().clip = boxOf(&narrowed);
  setClipRect(r_, targets_.back().clip);
  return old;
}

void RenderTargets::restoreClip(std::optional<PixelBox> old) {
  batch_.flush(r_);
  targets_.back().clip = old;
  setClipRect(r_, old);
}

SDL_Rect RenderTargets::rect() const { return {0, 0, targets_.back().w, targets_.back().h}; }

SDL_Rect RenderTargets::clip() const { return targets_.back().clip ? rectOf(*targets_.back().clip) : rect(); }

void RenderTargets::clearTransparent() {
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
}

}  // namespace plat
