#pragma once
// Plain value types shared by the whole platform.

namespace plat {

struct Point {
  float x = 0, y = 0;
};

// Axis-aligned box in content units.
struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// Whether the boxes share some area; boxes that only touch at an edge or a corner do not.
inline bool overlapsStrictly(const Bounds& a, const Bounds& b) {
  return a.xMin < b.xMax && a.xMax > b.xMin && a.yMin < b.yMax && a.yMax > b.yMin;
}

// Colour with components from 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

}  // namespace plat
