/*
 * Draws the shared body pieces with cairo, either as ink rims filled with colour or, while
 * lineArt() is on, as black lines. Later pieces paint over earlier ones, so the order of calls
 * decides what lies in front. In line art blob() and limb() also clear the pixels inside their
 * shapes, erasing lines drawn there before. arms() takes its hand positions from handAt(), so a
 * caller who asks handAt() with the same arguments gets the point where the hand is drawn.
 */
#include "tools/assetgen/cast_parts.h"

#include <algorithm>
#include <cmath>

namespace art::parts {

void blob(cairo_t* cr, const std::vector<Disc>& discs, Rgb c, double line) {
  for (const auto& d : discs) circle(cr, d.x, d.y, d.r);
  // Twice the wanted width, because a stroke is centred on its path and the fill below covers the
  // inner half.
  outline(cr, line * 2);
  // The top and bottom of the whole group, so that one gradient runs over all the discs and no
  // disc shows a shading of its own.
  double y0 = 1e9, y1 = -1e9;
  for (const auto& d : discs) {
    y0 = std::min(y0, d.y - d.r);
    y1 = std::max(y1, d.y + d.r);
  }
  for (const auto& d : discs) circle(cr, d.x, d.y, d.r);
  if (lineArt()) {
    SavedState saved(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    return;
  }
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  Rgb top = lighten(c, 0.3), bottom = darken(c, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c) {
  SavedState saved(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  if (lineArt()) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Leaves a black rim of 2.2 on either side once the narrower stroke below has cleared the
    // middle. Both strokes use the same path, hence stroke_preserve.
    cairo_set_line_width(cr, width + 4.4);
    cairo_stroke_preserve(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  } else {
    setColour(cr, pal::ink);
    cairo_set_line_width(cr, width + 2 * kLine);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
  }
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void face(cairo_t* cr, double cx, double cy, bool asleep, double spread) {
  for (int side = -1; side <= 1; side += 2) {
    double ex = cx + side * spread;
    if (asleep) {
      cairo_arc(cr, ex, cy - 1, 2.8, 0.15 * M_PI, 0.85 * M_PI);
      outline(cr, 1.3);
    } else {
      ellipse(cr, ex, cy, 2.3, 3.0);
      dark(cr);
      if (!lineArt()) {
        circle(cr, ex + 0.8, cy - 1.1, 0.9);
        flat(cr, pal::white);
      }
    }
    circle(cr, ex + side * 3.2, cy + 5, 3.2);
    flat(cr, pal::rose, 0.55);
  }
  cairo_arc(cr, cx, cy + 4, 4.5, 0.2 * M_PI, 0.8 * M_PI);
  outline(cr, 1.4);
}

// A raised hand turns about the shoulder at (side * 11, shoulderY), so the arm keeps its length.
// The angle is mirrored by side, so a positive swing moves either hand outwards: for side 1 and
// swing 0.2 the offset (15, -20) becomes about (18.7, -16.6).
Point handAt(Pose pose, double shoulderY, int side, double swing) {
  const bool raised = pose == Pose::Cheer || (pose == Pose::Wave && side > 0);
  Point h{side * 18.0, shoulderY + 22};
  if (raised) h = {side * 26.0, shoulderY - 20};
  if (pose == Pose::Sit || pose == Pose::Sleep) h = {side * 14.0, shoulderY + 18};
  if (raised && swing != 0) {
    const double sx = side * 11.0, turn = side * swing, dx = h.x - sx, dy = h.y - shoulderY;
    h = {sx + dx * std::cos(turn) - dy * std::sin(turn), shoulderY + dx * std::sin(turn) + dy * std::cos(turn)};
  }
  return h;
}

void arms(cairo_t* cr, Pose pose, double shoulderY, Rgb sleeve, Rgb hand, double swing) {
  for (int side = -1; side <= 1; side += 2) {
    const Point h = handAt(pose, shoulderY, side, swing);
    // The shoulder at side * 11 must match the pivot in handAt(), or a swung arm would change
    // length.
    limb(cr, side * 11.0, shoulderY, h.x, h.y, 6.5, sleeve);
    circle(cr, h.x, h.y, 4.2);
    shade(cr, hand, 1.2);
  }
}

void legs(cairo_t* cr, Pose pose, Rgb legColour, Rgb shoe, double step) {
  bool sitting = pose == Pose::Sit || pose == Pose::Sleep;
  for (int side = -1; side <= 1; side += 2) {
    if (sitting) {
      limb(cr, side * 6, -14, side * 11, -4, 7, legColour);
      ellipse(cr, side * 13, -2, 6.5, 4);
    } else {
      // At most one foot lifts: step -1 raises the left by 5, step 0.5 the right by 2.5. Nothing
      // limits step here, so callers keep it within -1 to 1.
      const double lift = 5 * std::max(0.0, side * step);
      limb(cr, side * 6, -24, side * 6.5, -5 - lift, 7, legColour);
      ellipse(cr, side * 8, -2.5 - lift, 7, 4);
    }
    shade(cr, shoe, 1.3);
  }
}

void turnAbout(cairo_t* cr, double x, double y, double angle) {
  if (angle == 0) return;
  // Changes the caller's matrix for good, so save the context first if later drawing must not
  // turn.
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_translate(cr, -x, -y);
}

double bodyDrop(Pose pose) { return (pose == Pose::Sit || pose == Pose::Sleep) ? 12 : 0; }

}  // namespace art::parts
