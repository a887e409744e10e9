/*
 * Fits the content area into a window with one uniform scale and an offset, which toPixels and
 * toContent then apply.
 */
#include "platform/render/viewport.h"

#include <algorithm>

namespace plat {

const char* scalingName(Scaling s) { return s == Scaling::Fill ? "fill" : "letterbox"; }

Viewport computeViewport(float contentWidth, float contentHeight, Scaling scaling, int pixelWidth, int pixelHeight) {
  Viewport v;
  v.contentWidth = contentWidth;
  v.contentHeight = contentHeight;
  v.scaling = scaling;
  v.pixelWidth = pixelWidth;
  v.pixelHeight = pixelHeight;
  // An empty content area or window keeps scale 1 and offset 0, so toContent does not divide by
  // zero.
  if (contentWidth <= 0 || contentHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return v;
  float sx = static_cast<float>(pixelWidth) / contentWidth;
  float sy = static_cast<float>(pixelHeight) / contentHeight;
  // 480x320 content in 1200x640 pixels gives 2.5 and 2: letterbox takes 2 (offsetX 120), fill 2.5
  // (offsetY -80).
  v.scale = scaling == Scaling::Letterbox ? std::min(sx, sy) : std::max(sx, sy);
  // Centred either way: letterbox leaves equal strips, fill cuts equally from both edges.
  v.offsetX = (static_cast<float>(pixelWidth) - contentWidth * v.scale) / 2;
  v.offsetY = (static_cast<float>(pixelHeight) - contentHeight * v.scale) / 2;
  return v;
}

}  // namespace plat
