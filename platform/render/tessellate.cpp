/*
 * Computes outline points and index triples on the CPU, without touching a renderer. Outlines come
 * from the free functions; Mesh then turns them into fans and bands, or builds quads directly,
 * appending to whatever it already holds. Every Mesh method offsets its indices by the current
 * point count, so several shapes can share one mesh.
 */
#include "platform/render/tessellate.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace plat {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

int arcSegments(float radiusPx, float turns) {
  // Enough segments that no chord strays more than a quarter pixel from the arc, with a floor so
  // small dots stay round and a ceiling for huge ones.
  constexpr float kTolerancePx = 0.25f;
  float r = std::fabs(radiusPx);
  // A chord over 1/n of a turn strays r * (1 - cos(pi / n)) from its arc; solving for n gives this
  // formula. At radius 100 a full turn needs 44.4, so 45 segments, and a quarter turn 12. Tiny
  // radii skip it, since acos has no value once its argument drops below -1; the floor below
  // decides for them.
  float perTurn = r > kTolerancePx ? kPi / std::acos(1 - kTolerancePx / r) : 0;
  int n = static_cast<int>(std::ceil(perTurn * turns));
  // A full turn lands within 8 to 130 segments, a quarter within 2 to 34. The + 2 keeps the upper
  // bound from falling under the lower one, which std::clamp requires, even at 0 turns.
  return std::clamp(n, std::max(2, static_cast<int>(std::ceil(8 * turns))), static_cast<int>(128 * turns) + 2);
}

const std::vector<Point>& unitCircle(int segments) {
  static std::map<int, std::vector<Point>> tables;
  // A std::map leaves its elements in place as others are added, so references handed out earlier
  // stay valid.
  std::vector<Point>& t = tables[segments];
  if (t.empty())
    for (int i = 0; i < segments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      t.push_back({std::cos(a), std::sin(a)});
    }
  return t;
}

std::vector<Point> roundedBoxOutline(Bounds box, float radius, int segmentsPerCorner) {
  // Half the shorter side is the most a corner can take before arcs overlap: a 100 by 20 box asked
  // for radius 30 gets 10.
  radius = std::clamp(radius, 0.0f, std::min(box.width(), box.height()) / 2);
  // Rounded outlines keep their point count at radius 0, so two of them always pair into a stroke.
  if (segmentsPerCorner <= 0) return {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
  std::vector<Point> out;
  // Corner centres clockwise from the top-left, each arc sweeping a quarter turn.
  const Point centres[4] = {{box.xMin + radius, box.yMin + radius},
                            {box.xMax - radius, box.yMin + radius},
                            {box.xMax - radius, box.yMax - radius},
                            {box.xMin + radius, box.yMax - radius}};
  for (int corner = 0; corner < 4; ++corner) {
    // Angle pi points left; with y growing downwards, adding a quarter turn leads to the top,
    // which is the top-left corner's arc.
    float start = kPi + corner * kPi / 2;
    // Both ends of each arc are included, so 4 segments give 5 points a corner and 20 in all; the
    // straight sides are the gaps between corners.
    for (int i = 0; i <= segmentsPerCorner; ++i) {
      float t = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segmentsPerCorner);
      out.push_back({centres[corner].x + radius * std::cos(t), centres[corner].y + radius * std::sin(t)});
    }
  }
  return out;
}

std::vector<Point> circleOutline(Point centre, float radius, int segments) {
  std::vector<Point> out;
  out.reserve(static_cast<std::size_t>(segments));
  for (const Point& u : unitCircle(segments)) out.push_back({centre.x + radius * u.x, centre.y + radius * u.y});
  return out;
}

// The centre must see the whole outline, as in convex shapes, or triangles would spill outside it.
// Outlines under three points enclose nothing and add nothing.
void Mesh::fan(const std::vector<Point>& outline, Point centre) {
  if (outline.size() < 3) return;
  int base = static_cast<int>(points.size());
  points.push_back(centre);
  points.insert(points.end(), outline.begin(), outline.end());
  int n = static_cast<int>(outline.size());
  for (int i = 0; i < n; ++i) {
    indices.push_back(base);
    indices.push_back(base + 1 + i);
    indices.push_back(base + 1 + (i + 1) % n);
  }
}

void Mesh::ring(const std::vector<Point>& outer, const std::vector<Point>& inner) {
  if (outer.size() != inner.size() || outer.size() < 2) return;
  int base = static_cast<int>(points.size());
  int n = static_cast<int>(outer.size());
  points.insert(points.end(), outer.begin(), outer.end());
  points.insert(points.end(), inner.begin(), inner.end());
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    // Two triangles bridge each step from i to j, inner points sitting n after their outer
    // partners. With n = 4, the last step joins points 3 and 7 back to 0 and 4.
    indices.insert(indices.end(), {base + i, base + j, base + n + i, base + j, base + n + j, base + n + i});
  }
}

void Mesh::quad(Point a, Point b, Point c, Point d) {
  int base = static_cast<int>(points.size());
  points.insert(points.end(), {a, b, c, d});
  // The split runs from a to c, so the corners must be given in order around the shape.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::segment(Point from, Point to, float width) {
  float dx = to.x - from.x, dy = to.y - from.y;
  float len = std::sqrt(dx * dx + dy * dy);
  // A zero-length segment has no direction, and the division below would fail.
  if (len <= 0) return;
  // The direction turned a quarter and scaled to half the width: from (0, 0) to (10, 0) at width 4
  // the offset is (0, 2), giving edges at y = 2 and y = -2.
  float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  quad({from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny});
}

}  // namespace plat
