// What is up in the sky: clouds, the sun and moon, birds, a kite and the rainbow.

#include <cmath>

#include "tools/assetgen/cast.h"
#include "tools/assetgen/cast_parts.h"

namespace art {

using namespace parts;

// The cloud is painted into a group and faded as a whole; fading its outline and fill one by one
// would let the hidden inner lines show through. The push and the pop test the same condition and
// must stay paired. Line art ignores alpha.
void drawCloud(cairo_t* cr, double cx, double cy, double s, double alpha) {
  Placed at(cr, cx, cy, s);
  if (alpha < 1 && !lineArt()) cairo_push_group(cr);
  blob(cr, {{-16, 2, 10}, {0, -4, 14}, {15, 1, 11}, {6, 6, 9}, {-6, 6, 9}}, pal::white, 1.2);
  if (alpha < 1 && !lineArt()) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
}

void drawSun(cairo_t* cr, double cx, double cy, double r, bool glow, double turn, bool blink) {
  if (glow && !lineArt()) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r, cx, cy, r * 2.6);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.93, 0.6, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.93, 0.6, 0);
    cairo_set_source(cr, g);
    circle(cr, cx, cy, r * 2.6);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Ten rays, 36 degrees apart, reaching from 1.2 r to 1.65 r. The Placed object lives for one
  // pass of the loop, so the angles don't add up.
  for (int i = 0; i < 10; ++i) {
    double a = i * M_PI / 5 + turn;
    Placed ray(cr, cx, cy, 1, 1, a);
    roundRect(cr, r * 1.2, -r * 0.12, r * 0.45, r * 0.24, r * 0.12);
    shade(cr, pal::orange, 1);
  }
  circle(cr, cx, cy, r);
  shade(cr, pal::sun);
  // Only the position and spread follow r; face() draws eyes, cheeks and smile at fixed sizes. At
  // r = 18 the eyes sit 5.76 either side of the middle.
  face(cr, cx, cy - r * 0.1, blink, r * 0.32);
}

void drawMoon(cairo_t* cr, double cx, double cy, double r, bool glow) {
  if (glow && !lineArt()) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, r * 2.4);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.8, 0);
    cairo_set_source(cr, g);
    circle(cr, cx, cy, r * 2.4);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Starts afresh, so no line is drawn from an earlier point to the arc. The outer arc runs round
  // the left side, then a smaller circle, shifted right by 0.55 r, is followed backwards to cut
  // out the crescent. It is about 0.73 r thick at the middle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0.35 * M_PI, 1.65 * M_PI);
  cairo_arc_negative(cr, cx + r * 0.55, cy - r * 0.1, r * 0.82, 1.55 * M_PI, 0.45 * M_PI);
  cairo_close_path(cr);
  shade(cr, hex(0xfff1b0));
}

// The flap lifts the wing tips and the arch together while the body stays at (cx, cy). The line is
// 0.78 wide up to s = 1 and then grows with s, giving 1.56 at s = 2.
void drawBird(cairo_t* cr, double cx, double cy, double s, double flap) {
  const double tip = (2 + flap) * s, arch = (5 + flap) * s;
  cairo_move_to(cr, cx - 6 * s, cy - tip);
  cairo_curve_to(cr, cx - 4 * s, cy - arch, cx - 1 * s, cy - 4 * s, cx, cy);
  cairo_curve_to(cr, cx + 1 * s, cy - 4 * s, cx + 4 * s, cy - arch, cx + 6 * s, cy - tip);
  outline(cr, 1.3 * std::max(0.6, s * 0.6));
}

void drawKite(cairo_t* cr, double cx, double cy, double s, double tail, double turn) {
  Placed at(cr, cx, cy, s, s, turn);
  cairo_move_to(cr, 0, 8);
  // The tail value scales the sideways pull of the curve, and a negative one mirrors it. The bows
  // below don't follow it: they stay near (3.5, 18.5) and (-3.5, 29).
  cairo_curve_to(cr, 8 * tail, 18, -8 * tail, 26, 2, 38);
  outline(cr, 1);
  for (double t : {0.35, 0.7}) {
    double by = 8 + 30 * t, bx = std::sin(t * 6) * 4;
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, bx - 4, by - 3);
    cairo_line_to(cr, bx - 4, by + 3);
    cairo_close_path(cr);
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, bx + 4, by - 3);
    cairo_line_to(cr, bx + 4, by + 3);
    cairo_close_path(cr);
    shade(cr, t < 0.5 ? pal::sun : pal::teal, 0.9);
  }
  cairo_move_to(cr, 0, -14);
  cairo_line_to(cr, 10, -2);
  cairo_line_to(cr, 0, 8);
  cairo_line_to(cr, -10, -2);
  cairo_close_path(cr);
  shade(cr, pal::coral);
  cairo_move_to(cr, 0, -14);
  cairo_line_to(cr, 0, 8);
  cairo_move_to(cr, -10, -2);
  cairo_line_to(cr, 10, -2);
  outline(cr, 0.9);
  cairo_move_to(cr, 0, -14);
  cairo_line_to(cr, 10, -2);
  cairo_line_to(cr, 0, -2);
  cairo_close_path(cr);
  flat(cr, pal::sun, 0.8);
}

// The bands go inwards from r, the innermost ending at r - 6 * band, so r must be larger than six
// bands: 105 with bands of 11 leaves a gap of radius 39.
void drawRainbow(cairo_t* cr, double cx, double cy, double r, double band, double alpha) {
  const Rgb bands[] = {pal::red, pal::orange, pal::sun, pal::leaf, pal::sky, pal::lilac};
  for (int i = 0; i < 6; ++i) {
    double rr = r - i * band;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, rr, M_PI, 2 * M_PI);
    cairo_arc_negative(cr, cx, cy, rr - band, 2 * M_PI, M_PI);
    cairo_close_path(cr);
    if (lineArt()) {
      outline(cr, 1.2);
    } else {
      flat(cr, bands[i], alpha);
    }
  }
}

}  // namespace art
