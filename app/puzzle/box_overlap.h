#pragma once
// The drop rule: two boxes overlap only when they share some area; touching edges do not count.

#include "platform/display/geometry.h"

namespace app::puzzle {

inline bool overlapsStrictly(const plat::Bounds& p, const plat::Bounds& t) {
  return p.xMin < t.xMax && p.xMax > t.xMin && p.yMin < t.yMax && p.yMax > t.yMin;
}

}  // namespace app::puzzle
