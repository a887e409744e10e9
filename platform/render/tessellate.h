#pragma once
// Outlines and triangles for the filled shapes and thick lines, in local units.

#include <vector>

#include "platform/display/geometry.h"

namespace plat {

// Segments for an arc of the given radius in pixels: smooth without wasting triangles on dots.
int arcSegments(float radiusPx, float turns);
// The outline of a box with rounded corners (0 segments: the four plain corners), clockwise.
std::vector<Point> roundedBoxOutline(Bounds box, float radius, int segmentsPerCorner);
std::vector<Point> circleOutline(Point centre, float radius, int segments);
// Points on the unit circle, clockwise from angle 0; tables are kept per segment count.
const std::vector<Point>& unitCircle(int segments);

// Triangles as index triples into a vertex list.
struct Mesh {
  std::vector<Point> points;
  std::vector<int> indices;
  void fan(const std::vector<Point>& outline, Point centre);
  // The band between two outlines of equal length (a stroke).
  void ring(const std::vector<Point>& outer, const std::vector<Point>& inner);
  void quad(Point a, Point b, Point c, Point d);
  // A straight segment of a line of the given width, without its end caps.
  void segment(Point from, Point to, float width);
};

}  // namespace plat
