// Things the cast holds or sits in: the boat, the cake, lanterns and paint pots.

#include <cmath>

#include "tools/assetgen/cast.h"

namespace art {

// Coordinates are relative to the bottom of the hull at y = 0, with the mast reaching up to -50.
// The hull is drawn last so that it covers the foot of the mast.
void drawBoat(cairo_t* cr, double x, double y, double s, double rock) {
  Placed at(cr, x, y, s, s, rock);
  cairo_move_to(cr, 0, -8);
  cairo_line_to(cr, 0, -50);
  outline(cr, 1.6);
  cairo_move_to(cr, 2, -48);
  cairo_line_to(cr, 26, -12);
  cairo_line_to(cr, 2, -12);
  cairo_close_path(cr);
  shade(cr, pal::white);
  cairo_move_to(cr, -24, -10);
  cairo_line_to(cr, 26, -10);
  cairo_line_to(cr, 18, 0);
  cairo_line_to(cr, -16, 0);
  cairo_close_path(cr);
  shade(cr, pal::blue);
}

// Built from the plate upwards, each tier overlapping the one below. The candles stand at x = -9,
// 0 and 9, and the cherry comes last, over the foot of the middle one.
void drawCake(cairo_t* cr, double x, double y, double s, double flicker) {
  Placed at(cr, x, y, s);
  ellipse(cr, 0, 0, 30, 6);
  shade(cr, pal::white);
  roundRect(cr, -24, -22, 48, 20, 5);
  shade(cr, pal::rose);
  roundRect(cr, -17, -38, 34, 17, 5);
  shade(cr, pal::cream);
  for (int i = -1; i <= 1; ++i) {
    roundRect(cr, i * 9 - 1.5, -48, 3, 10, 1);
    shade(cr, i ? pal::sky : pal::sun, 0.8);
    // The i * 2.3 keeps the three flames out of step. Zero is handled apart, since sin(±2.3) would
    // leave the outer flames off their resting shape.
    const double dance = flicker == 0 ? 0 : std::sin(flicker * 11 + i * 2.3);
    ellipse(cr, i * 9 + 0.5 * dance, -51 - 0.5 * dance, 2, 3 + 0.6 * dance);
    flat(cr, pal::orange);
  }
  circle(cr, 0, -40, 3);
  shade(cr, pal::red, 1);
}

// Works in the caller's frame, so sizes and line widths are multiplied by s by hand. The glow
// fades to nothing at 20 * s, the radius of its circle, and so shows no edge.
void drawLantern(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  if (!lineArt()) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 2 * s, cx, cy, 20 * s);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.5, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0);
    cairo_set_source(cr, g);
    circle(cr, cx, cy, 20 * s);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  ellipse(cr, cx, cy, 7 * s, 8.5 * s);
  shade(cr, c, 1.1 * s);
  roundRect(cr, cx - 3.5 * s, cy - 10.5 * s, 7 * s, 2.5 * s, 1 * s);
  shade(cr, pal::ink, 0.6 * s);
  roundRect(cr, cx - 3.5 * s, cy + 8 * s, 7 * s, 2.5 * s, 1 * s);
  shade(cr, pal::ink, 0.6 * s);
}

void drawPaintPot(cairo_t* cr, double x, double y, double s, Rgb paint) {
  Placed at(cr, x, y, s);
  roundRect(cr, -9, -16, 18, 16, 3);
  shade(cr, pal::stone);
  ellipse(cr, 0, -16, 9, 3.2);
  shade(cr, paint, 1.1);
  // The drip starts inside the paint's ellipse, which hides the join, and the half-clear label
  // goes on after it.
  cairo_move_to(cr, -6, -15);
  cairo_curve_to(cr, -6, -10, -4, -9, -4, -7);
  cairo_curve_to(cr, -4, -5, -1, -5, -1, -8);
  cairo_line_to(cr, -1, -15);
  cairo_close_path(cr);
  flat(cr, paint);
  roundRect(cr, -6, -11, 12, 6, 2);
  flat(cr, pal::white, 0.6);
}

}  // namespace art
