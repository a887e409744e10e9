/*
 * Keeps one entry per finger id in the shared list, then hands the whole list to the gesture
 * routine for the touched object.
 */
#include "app/booth/dev_pinch.h"

#include <algorithm>

namespace app::booth {

void devPinch(TouchPoints& points, const plat::TouchEvent& e, bool removing, plat::PinchRotate& routine) {
  const plat::TouchPoint point{e.x, e.y, e.id};
  auto it = std::find_if(points.begin(), points.end(), [&](const plat::TouchPoint& p) { return p.id == e.id; });
  if (it == points.end())
    points.push_back(point);
  else if (removing)
    points.erase(it);
  else
    *it = point;
  // Without a target the list is still updated.
  if (e.target) routine.apply(*e.target, points);
}

}  // namespace app::booth
