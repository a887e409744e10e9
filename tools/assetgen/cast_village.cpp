// The village and its green: houses, the windmill, the lighthouse, the barn, trees and flowers.

#include <cmath>

#include "tools/assetgen/cast.h"
#include "tools/assetgen/cast_parts.h"

namespace art {

using namespace parts;

// Painted from back to front: the chimney comes before the roof so that the dome hides its foot,
// and the roof covers the top of the wall.
void drawHouse(cairo_t* cr, double x, double y, double s, Rgb wall, Rgb roof, bool lit) {
  Placed at(cr, x, y, s);
  // Pebbleby's houses are round, with red domed roofs
  roundRect(cr, 9, -60, 7, 16, 1.5);
  shade(cr, pal::stone);
  roundRect(cr, -21, -36, 42, 36, 16);
  shade(cr, wall);
  cairo_new_path(cr);
  cairo_arc(cr, 0, -30, 25, M_PI, 2 * M_PI);
  cairo_curve_to(cr, 12, -26, -12, -26, -25, -30);
  cairo_close_path(cr);
  shade(cr, roof);
  roundRect(cr, -6, -18, 12, 18, 6);
  shade(cr, pal::bark);
  circle(cr, 3, -9, 1);
  dark(cr);
  Rgb glass = lit ? pal::sun : pal::skyLow;
  for (double wx : {-13.5, 13.5}) {
    roundRect(cr, wx - 4.5, -26, 9, 9, 2);
    shade(cr, glass, 1.1);
    cairo_move_to(cr, wx, -26);
    cairo_line_to(cr, wx, -17);
    outline(cr, 0.8);
  }
  circle(cr, 0, -40, 4);
  shade(cr, glass, 1.1);
  // The glow goes on last, so it warms the walls and roof as well as the windows.
  if (lit && !lineArt()) {
    cairo_pattern_t* g = cairo_pattern_create_radial(0, -20, 2, 0, -20, 40);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.4, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
    cairo_set_source(cr, g);
    circle(cr, 0, -20, 40);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

// The tower and cap must be drawn before the frame moves to the hub at (0, -58), since everything
// after that is placed relative to the hub. The sails are 40 long and so clear the ground by 18.
void drawWindmill(cairo_t* cr, double x, double y, double s, double turn) {
  Placed at(cr, x, y, s);
  cairo_move_to(cr, -14, 0);
  cairo_line_to(cr, -8, -58);
  cairo_line_to(cr, 8, -58);
  cairo_line_to(cr, 14, 0);
  cairo_close_path(cr);
  shade(cr, pal::cream);
  cairo_move_to(cr, -11, -56);
  cairo_curve_to(cr, -10, -70, 10, -70, 11, -56);
  cairo_close_path(cr);
  shade(cr, pal::red);
  roundRect(cr, -4, -14, 8, 14, 4);
  shade(cr, pal::bark);
  cairo_translate(cr, 0, -58);
  cairo_rotate(cr, turn);
  for (int i = 0; i < 4; ++i) {
    // Undoes the quarter turn after each sail. The hub drawn after the loop covers the inner ends
    // of the sails.
    SavedState saved(cr);
    cairo_rotate(cr, i * M_PI / 2);
    roundRect(cr, -1.5, -40, 3, 40, 1.5);
    shade(cr, pal::bark, 1);
    roundRect(cr, 1.5, -38, 9, 28, 1.5);
    shade(cr, pal::paper, 1.1);
  }
  circle(cr, 0, 0, 3.5);
  shade(cr, pal::sun, 1.1);
}

void drawTree(cairo_t* cr, double x, double y, double s, Rgb crown) {
  Placed at(cr, x, y, s);
  cairo_move_to(cr, -4, 0);
  cairo_line_to(cr, -3, -26);
  cairo_line_to(cr, 3, -26);
  cairo_line_to(cr, 4, 0);
  cairo_close_path(cr);
  shade(cr, pal::bark);
  // The lowest disc reaches down to -20, past the trunk's top at -26, so the crown hides the join;
  // in line art the blob clears the trunk's lines there.
  blob(cr, {{-10, -34, 11}, {10, -34, 11}, {0, -46, 13}, {0, -30, 10}}, crown);
  if (!lineArt()) {
    for (auto [ax, ay] : {std::pair{-6.0, -44.0}, std::pair{7.0, -36.0}, std::pair{-9.0, -32.0}}) {
      circle(cr, ax, ay, 2.2);
      flat(cr, pal::red, 0.85);
    }
  }
}

void drawPine(cairo_t* cr, double x, double y, double s) {
  Placed at(cr, x, y, s);
  roundRect(cr, -3, -10, 6, 10, 1);
  shade(cr, pal::bark);
  // Goes from the top tier down, each lower tier overlapping the one above. The first spans -48 to
  // -22 with a half width of 12, the last -26 to -6 with 18, leaving a little trunk showing below.
  for (int i = 0; i < 3; ++i) {
    double top = -48 + i * 11, base = -22 + i * 8, half = 12 + i * 3;
    cairo_move_to(cr, 0, top);
    cairo_line_to(cr, half, base);
    cairo_curve_to(cr, half / 2, base + 2, -half / 2, base + 2, -half, base);
    cairo_close_path(cr);
    shade(cr, pal::forest);
  }
}

// The foot of the stem is the origin, so sway tips the whole flower about the point where it meets
// the ground.
void drawFlower(cairo_t* cr, double x, double y, double s, Rgb petals, double sway) {
  Placed at(cr, x, y, s, s, sway);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, 1, -6, -1, -10, 0, -16);
  outline(cr, 1.6);
  // Five petals 72 degrees apart. Neighbouring centres are about 5.3 apart and the radius is 3.6,
  // so they overlap and blob() joins them into one shape. They stop 0.9 short of the centre, a gap
  // the yellow disc covers.
  std::vector<Disc> discs;
  for (int i = 0; i < 5; ++i) {
    double a = i * 2 * M_PI / 5;
    discs.push_back({4.5 * std::cos(a), -17 + 4.5 * std::sin(a), 3.6});
  }
  blob(cr, discs, petals, 1.1);
  circle(cr, 0, -17, 2.6);
  shade(cr, pal::sun, 1);
}

void drawLighthouse(cairo_t* cr, double x, double y, double s, bool beam) {
  Placed at(cr, x, y, s);
  // The beam fans out to the left from the lamp and fades out at x = -140, where the triangle
  // ends. It is drawn first so that the tower stands in front of it.
  if (beam && !lineArt()) {
    cairo_move_to(cr, 0, -78);
    cairo_line_to(cr, -140, -110);
    cairo_line_to(cr, -140, -50);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, -140, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.6, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_move_to(cr, -14, 0);
  cairo_line_to(cr, -9, -68);
  cairo_line_to(cr, 9, -68);
  cairo_line_to(cr, 14, 0);
  cairo_close_path(cr);
  shade(cr, pal::white);
  if (!lineArt()) {
    // The bands are wider than the tower and are trimmed to its sloping sides by the clip, which
    // repeats the tower's path. The clip must end with this block, or it would cut off the
    // gallery, lamp and roof. The top band, from -72 to -60, is cut at -68.
    SavedState saved(cr);
    cairo_move_to(cr, -14, 0);
    cairo_line_to(cr, -9, -68);
    cairo_line_to(cr, 9, -68);
    cairo_line_to(cr, 14, 0);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (double b : {-12.0, -38.0, -62.0}) {
      cairo_rectangle(cr, -20, b - 10, 40, 12);
      flat(cr, pal::red);
    }
  }
  roundRect(cr, -12, -72, 24, 5, 2);
  shade(cr, pal::navy);
  roundRect(cr, -7, -84, 14, 12, 3);
  shade(cr, beam ? pal::sun : pal::skyLow);
  cairo_move_to(cr, -9, -84);
  cairo_line_to(cr, 0, -94);
  cairo_line_to(cr, 9, -84);
  cairo_close_path(cr);
  shade(cr, pal::red);
}

void drawBarn(cairo_t* cr, double x, double y, double s) {
  Placed at(cr, x, y, s);
  cairo_move_to(cr, -34, 0);
  cairo_line_to(cr, -34, -40);
  cairo_line_to(cr, -20, -58);
  cairo_line_to(cr, 20, -58);
  cairo_line_to(cr, 34, -40);
  cairo_line_to(cr, 34, 0);
  cairo_close_path(cr);
  shade(cr, pal::red);
  // The roof is an open line, stroked thickly just outside the body's edge so that the eaves stick
  // out. It must stay unclosed, or a bar would cross the barn at y = -38.
  cairo_move_to(cr, -38, -38);
  cairo_line_to(cr, -21, -61);
  cairo_line_to(cr, 21, -61);
  cairo_line_to(cr, 38, -38);
  outline(cr, 4);
  roundRect(cr, -16, -34, 32, 34, 2);
  shade(cr, pal::cream);
  cairo_move_to(cr, -16, -34);
  cairo_line_to(cr, 16, 0);
  cairo_move_to(cr, 16, -34);
  cairo_line_to(cr, -16, 0);
  outline(cr, 1.6);
  circle(cr, 0, -46, 5);
  shade(cr, pal::sun, 1.2);
}

}  // namespace art
