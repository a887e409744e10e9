#pragma once
// 2D affine transforms: how a display object's local units land on target pixels.

#include <cmath>

#include "platform/display/display_object.h"
#include "platform/display/geometry.h"

namespace plat {

struct Affine {
  // x' = a x + c y + tx, y' = b x + d y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This transform after o: (this * o)(p) = this(o(p)).
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  static Affine scaleOffset(float s, float ox, float oy) { return {s, 0, 0, s, ox, oy}; }
  // An object's own transform: translate * rotate * scale, rotation clockwise in degrees.
  static Affine of(const DisplayObject& o) {
    float r = o.rotation() * 3.14159265358979323846f / 180.0f;
    float cs = o.rotation() == 0 ? 1 : std::cos(r), sn = o.rotation() == 0 ? 0 : std::sin(r);
    return {cs * o.xScale(), sn * o.xScale(), -sn * o.yScale(), cs * o.yScale(), o.x(), o.y()};
  }
  float determinant() const { return a * d - b * c; }
  // How many target pixels one local unit covers, on average over both axes.
  float meanScale() const { return std::sqrt(std::fabs(determinant())); }
  bool sameLinearPart(const Affine& o) const {
    auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-4f * (1 + std::fabs(x)); };
    return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d);
  }
  // Axis-aligned box of a local box after the transform.
  Bounds box(const Bounds& local) const {
    Point p[4] = {apply({local.xMin, local.yMin}), apply({local.xMax, local.yMin}),
                  apply({local.xMin, local.yMax}), apply({local.xMax, local.yMax})};
    Bounds out{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Point& q : p) {
      out.xMin = std::fmin(out.xMin, q.x);
      out.yMin = std::fmin(out.yMin, q.y);
      out.xMax = std::fmax(out.xMax, q.x);
      out.yMax = std::fmax(out.yMax, q.y);
    }
    return out;
  }
  // The inverse; a collapsed transform inverts to the identity.
  Affine inverse() const {
    float det = determinant();
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace plat
