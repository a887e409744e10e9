#pragma once
// Saving a part of the screen as a picture in the photo library (the colouring screen's and the
// photo booth's save buttons).

#include "platform/display/geometry.h"

namespace app {

// Captures the content rectangle as the screen shows it now, at the screen's pixel density, and
// stores it in the running app's photo library; true when a picture was stored.
bool saveToLibrary(const plat::Bounds& contentRect);

}  // namespace app
