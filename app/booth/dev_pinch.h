#pragma once
// devPinch: the booth's one touch-point list, kept up to date by each sticker touch, and the
// pinch-and-rotate routine run on the touched sticker with it.

#include <vector>

#include "platform/input/events.h"
#include "platform/input/pinch.h"

namespace app::booth {

using TouchPoints = std::vector<plat::TouchPoint>;

// The event's finger is replaced in (or, when removing, taken out of) points, or appended when it
// is not there; then the routine runs on e.target with the list.
void devPinch(TouchPoints& points, const plat::TouchEvent& e, bool removing, plat::PinchRotate& routine);

}  // namespace app::booth
