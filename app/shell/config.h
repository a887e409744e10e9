#pragma once
// The content area chosen once per run from the kind of device, and what the layouts read of it.

#include <string>

#include "platform/display/geometry.h"
#include "platform/render/viewport.h"

namespace app {

enum class DeviceClass { IPad, TallIPhone, IPhone, TallOther, Other };

struct ContentChoice {
  DeviceClass device = DeviceClass::Other;
  float width = 512, height = 320;  // landscape content units
  plat::Scaling scaling = plat::Scaling::Letterbox;
};

// The first matching class decides: model prefixes "iPad", then "iP" (tall when the long side
// exceeds 960 px), then the long/short ratio above 1.72; pixels may be given in either orientation.
ContentChoice chooseContentArea(const std::string& model, int screenWidthPx, int screenHeightPx);
// The content area mapped onto a window of the given pixels.
plat::Viewport viewportFor(const ContentChoice& choice, int windowWidthPx, int windowHeightPx);
const char* deviceClassName(DeviceClass c);

// What the layouts read, fixed for the run (a screen has it from Screen::contentArea).
struct ContentArea {
  constexpr ContentArea(float w, float h) : ContentArea(w, h, {0, 0, w, h}) {}
  constexpr ContentArea(float w, float h, plat::Bounds shown) : width(w), height(h), visible(shown) {}
  float width, height;
  // The part of content coordinates the window shows: the area itself, and the strips beside
  // or above and below it where the window's shape differs from the area's.
  plat::Bounds visible;
  float centreX() const { return width / 2; }
  float centreY() const { return height / 2; }
  // More than 480 units wide: the tall iPhone, tall other and other classes.
  bool wide() const { return width > 480; }
};
// The content area of the run's configured viewport, with what the shown one (a full screen at the
// display's real size) shows of content coordinates.
ContentArea contentArea(const plat::Viewport& configured, const plat::Viewport& shown);

}  // namespace app
