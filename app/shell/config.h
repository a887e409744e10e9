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
  plat::Scaling scaling = plat::Scaling::Fill;
};

// The first matching class decides: model prefixes "iPad", then "iP" (tall when the long side
// exceeds 960 px), then the long/short ratio above 1.72; pixels may be given in either orientation.
ContentChoice chooseContentArea(const std::string& model, int screenWidthPx, int screenHeightPx);
// The content area mapped onto a window of the given pixels.
plat::Viewport viewportFor(const ContentChoice& choice, int windowWidthPx, int windowHeightPx);
const char* deviceClassName(DeviceClass c);

// What the layouts read, fixed for the run (a screen has it from Screen::contentArea).
struct ContentArea {
  float width, height;
  float centreX() const { return width / 2; }
  float centreY() const { return height / 2; }
  // More than 480 units wide: the tall iPhone, tall other and other classes.
  bool wide() const { return width > 480; }
};
// The content area a viewport shows.
ContentArea contentArea(const plat::Viewport& viewport);

}  // namespace app
