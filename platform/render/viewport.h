#pragma once
// Mapping of the content area onto window pixels.

#include "platform/display/geometry.h"

namespace plat {

enum class Scaling { Letterbox, Fill };

struct Viewport {
  float contentWidth = 480, contentHeight = 320;
  Scaling scaling = Scaling::Letterbox;
  int pixelWidth = 480, pixelHeight = 320;
  float scale = 1;              // device pixels per content unit
  float offsetX = 0, offsetY = 0;  // window pixel of content (0, 0)
  // The "@2x" rule: high-resolution files where the content scale is 1.5 or more.
  bool highRes() const { return scale >= 1.5f; }
  Point toPixels(Point content) const { return {offsetX + content.x * scale, offsetY + content.y * scale}; }
  Point toContent(float px, float py) const { return {(px - offsetX) / scale, (py - offsetY) / scale}; }
  // The part of content coordinates the window shows: beyond the content area where it leaves strips.
  Bounds visibleContent() const {
    const Point a = toContent(0, 0), b = toContent(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    return {a.x, a.y, b.x, b.y};
  }
};

const char* scalingName(Scaling s);

// Letterbox: the largest scale that fits the whole area; fill: the smallest that covers the window.
Viewport computeViewport(float contentWidth, float contentHeight, Scaling scaling, int pixelWidth, int pixelHeight);

}  // namespace plat
