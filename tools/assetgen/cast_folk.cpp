// The people and animals of Pebbleby: Granny Tess and her hat, the hens, Daisy the cow,
// Gus the gull, the seal, the old man and the owl.

#include <algorithm>
#include <cmath>

#include "tools/assetgen/cast.h"
#include "tools/assetgen/cast_parts.h"

namespace art {

using namespace parts;

// The origin is the brim's centre and tilt turns the hat about it, so callers position the brim.
// With nest set, the birds take the place of the feather and cherries; chicks is read only then.
void drawHat(cairo_t* cr, double cx, double cy, double s, double tilt, bool nest, const std::array<double, 3>& chicks) {
  Placed at(cr, cx, cy, s, s, tilt);
  // Painted first, so that the crown covers the feather's root.
  if (!nest) {
    // the long wavy purple feather
    cairo_move_to(cr, 6, -20);
    cairo_curve_to(cr, 14, -34, 24, -30, 30, -44);
    cairo_curve_to(cr, 30, -36, 22, -26, 9, -18);
    cairo_close_path(cr);
    shade(cr, pal::plum, 1.1);
  }
  ellipse(cr, 0, 0, 22, 5.5);
  shade(cr, pal::sun);
  cairo_move_to(cr, -12, -1);
  cairo_line_to(cr, -10, -24);
  cairo_curve_to(cr, -4, -28, 4, -28, 10, -24);
  cairo_line_to(cr, 12, -1);
  cairo_close_path(cr);
  shade(cr, pal::sun);
  roundRect(cr, -12, -9, 24, 5, 2);
  shade(cr, pal::blue, 1.1);
  if (nest) {
    // three baby birds asleep where the crown was
    for (int i = -1; i <= 1; ++i) {
      // Maps -1, 0, 1 to entries 0, 1, 2. The lift is subtracted from each y below, so a bird's
      // head, eyes and beak rise together.
      const double up = chicks[i + 1];
      circle(cr, i * 6.5, -27 - up, 4.2);
      shade(cr, hex(0xc9a37a), 1);
      cairo_arc(cr, i * 6.5 - 1.5, -27.5 - up, 1.1, 0.1 * M_PI, 0.9 * M_PI);
      cairo_arc(cr, i * 6.5 + 1.5, -27.5 - up, 1.1, 0.1 * M_PI, 0.9 * M_PI);
      outline(cr, 0.6);
      cairo_move_to(cr, i * 6.5 - 1, -25.5 - up);
      cairo_line_to(cr, i * 6.5 + 1, -25.5 - up);
      cairo_line_to(cr, i * 6.5, -24.2 - up);
      cairo_close_path(cr);
      shade(cr, pal::orange, 0.5);
    }
  } else {
    // The stalks spread as they rise: they leave the crown at x -4, 0 and 4 and end at -6, -1 and
    // 4. Cherries of radius 2.6 set 5 apart just overlap.
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, -4 + i * 4, -25);
      cairo_line_to(cr, -6 + i * 5, -31);
      outline(cr, 0.8);
      circle(cr, -6 + i * 5, -32, 2.6);
      shade(cr, pal::red, 0.9);
    }
  }
}

// The inner block ends Granny's own frame before the hat is drawn, because drawHat takes its
// position in the caller's frame. The hat's place is therefore worked out by hand from the point
// 86 units above her feet: at scale 1 with sway 0.1 it moves about 8.6 to the right and sits about
// 85.6 up, plus the hop. A change to the order of hop and sway below must be repeated in that sum.
void drawGranny(cairo_t* cr, double x, double y, double s, bool hat, bool waving, const Gesture& g) {
  {
    Placed at(cr, x, y, s);
    // Drawn before the hop moves the frame, so the shadow stays on the ground; a hop of 10 narrows
    // its half width from 22 to 20.
    ellipse(cr, 0, 0, 22 - 0.2 * g.hop, 4);
    flat(cr, pal::ink, 0.12);
    // Lifting before turning makes her lean about her raised feet.
    if (g.hop != 0) cairo_translate(cr, 0, -g.hop);
    if (g.sway != 0) cairo_rotate(cr, g.sway);
    legs(cr, Pose::Stand, pal::skin, pal::plum, g.step);
    cairo_move_to(cr, -12, -54);
    cairo_line_to(cr, 12, -54);
    cairo_curve_to(cr, 18, -40, 22, -26, 23, -18);
    cairo_curve_to(cr, 8, -14, -8, -14, -23, -18);
    cairo_curve_to(cr, -22, -26, -18, -40, -12, -54);
    cairo_close_path(cr);
    shade(cr, pal::teal);
    cairo_move_to(cr, -13, -54);
    cairo_line_to(cr, 13, -54);
    cairo_line_to(cr, 0, -36);
    cairo_close_path(cr);
    shade(cr, pal::rose, 1.2);
    arms(cr, waving ? Pose::Wave : Pose::Stand, -50, pal::teal, pal::skin, g.swing);
    circle(cr, 0, -71, 17);
    shade(cr, pal::skin);
    // white hair with a bun
    circle(cr, 0, -90, 7);
    shade(cr, pal::white, 1.2);
    // The second curve returns along the hairline, leaving a crescent that keeps the face clear.
    // Its top reaches -85, covering the lowest 2 units of the bun, which spans -97 to -83.
    cairo_move_to(cr, -17, -70);
    cairo_curve_to(cr, -18, -90, 18, -90, 17, -70);
    cairo_curve_to(cr, 10, -80, -10, -80, -17, -70);
    cairo_close_path(cr);
    shade(cr, pal::white, 1.2);
    face(cr, 0, -68, g.blink);
    // Outlined without a fill, so the eyes drawn by face still show through the rings.
    for (int side = -1; side <= 1; side += 2) {
      circle(cr, side * 6.5, -68, 4.2);
      outline(cr, 1);
    }
  }
  // the hat rides on her bun as she hops and leans
  if (hat) drawHat(cr, x + 86 * s * std::sin(g.sway), y - 86 * s * std::cos(g.sway) - g.hop * s, 0.9 * s, g.sway);
}

void drawHen(cairo_t* cr, double x, double y, double s, bool faceLeft, const Gesture& g) {
  // The negative x scale mirrors the whole hen, so the coordinates below are written for one
  // facing right.
  Placed at(cr, x, y, faceLeft ? -s : s, s);
  cairo_move_to(cr, -3, 0);
  cairo_line_to(cr, -3, -5 - 3 * std::max(0.0, -g.step));
  cairo_move_to(cr, 3, 0);
  cairo_line_to(cr, 3, -5 - 3 * std::max(0.0, g.step));
  outline(cr, 1.3);
  // Comes after the legs, so the hop lifts the body and head while the legs stay on the ground.
  if (g.hop != 0) cairo_translate(cr, 0, -g.hop);
  cairo_move_to(cr, -12, -16);
  cairo_curve_to(cr, -16, -26, -10, -28, -9, -20);
  cairo_curve_to(cr, -4, -24, 12, -24, 12, -12);
  cairo_curve_to(cr, 12, -4, 4, -4, 0, -4);
  cairo_curve_to(cr, -8, -4, -12, -8, -12, -16);
  cairo_close_path(cr);
  shade(cr, pal::white);
  // the head turns down about the neck to peck
  turnAbout(cr, 6, -16, g.swing);
  // The turn above is not undone until the function returns, so whatever is drawn from here on
  // pecks with the head. Parts of the body belong before it.
  circle(cr, 9, -23, 6);
  shade(cr, pal::white);
  cairo_move_to(cr, 6, -29);
  cairo_curve_to(cr, 6, -33, 9, -33, 9, -30);
  cairo_curve_to(cr, 10, -34, 13, -33, 12, -28);
  cairo_close_path(cr);
  shade(cr, pal::red, 1);
  cairo_move_to(cr, 14.5, -24);
  cairo_line_to(cr, 19, -22);
  cairo_line_to(cr, 14.5, -20.5);
  cairo_close_path(cr);
  shade(cr, pal::orange, 1);
  circle(cr, 10.5, -24, 1.1);
  dark(cr);
}

// As with Granny, the inner block closes the cow's frame before the hat is placed. The hop is
// applied late, after the body and tail, and so moves just the head.
void drawCow(cairo_t* cr, double x, double y, double s, bool hat, const Gesture& g) {
  {
    Placed at(cr, x, y, s);
    ellipse(cr, 0, 0, 40, 5);
    flat(cr, pal::ink, 0.12);
    for (double lx : {-26.0, -14.0, 14.0, 26.0}) {
      roundRect(cr, lx - 4, -22, 8, 22, 3);
      shade(cr, pal::white);
      roundRect(cr, lx - 4, -5, 8, 5, 2);
      shade(cr, pal::ink, 1);
    }
    roundRect(cr, -36, -52, 64, 34, 16);
    shade(cr, pal::white);
    // The patches exist in colour only; flat would drop their paths in line art anyway.
    if (!lineArt()) {
      ellipse(cr, -14, -40, 9, 7);
      flat(cr, pal::ink, 0.85);
      ellipse(cr, 12, -30, 7, 6);
      flat(cr, pal::ink, 0.85);
    }
    {
      // Confines the tail's turn to this block, or the head would swing too. The pivot is the
      // curve's first point, which keeps the root on the body.
      SavedState tail(cr);
      turnAbout(cr, -36, -40, g.swing);
      cairo_move_to(cr, -36, -40);
      cairo_curve_to(cr, -44, -36, -44, -26, -40, -22);
      outline(cr, 1.5);
    }
    // the head
    if (g.hop != 0) cairo_translate(cr, 0, -g.hop);
    for (int side = -1; side <= 1; side += 2) {
      ellipse(cr, 38 + side * 12, -66, 6, 3);
      shade(cr, pal::white, 1.2);
    }
    ellipse(cr, 38, -58, 13, 15);
    shade(cr, pal::white);
    ellipse(cr, 38, -48, 11, 7);
    shade(cr, pal::rose);
    circle(cr, 34, -48, 1.3);
    dark(cr);
    circle(cr, 42, -48, 1.3);
    dark(cr);
    for (double ex : {33.0, 43.0}) {
      if (g.blink) {
        cairo_move_to(cr, ex - 2, -61);
        cairo_line_to(cr, ex + 2, -61);
        outline(cr, 1.2);
      } else {
        circle(cr, ex, -61, 1.8);
        dark(cr);
      }
    }
  }
  // The head's point (38, -70) is scaled by hand: at scale 2 the brim lies 76 to the right and 140
  // up, plus twice the hop. That is 3 units below the top of the head, at -73, so the hat looks
  // worn.
  if (hat) drawHat(cr, x + 38 * s, y - 70 * s - g.hop * s, 0.55 * s, 0.25);
}

void drawGull(cairo_t* cr, double cx, double cy, double s, bool hat, const Gesture& g) {
  {
    Placed at(cr, cx, cy, s);
    // wings up, beating about the shoulders
    for (int side = -1; side <= 1; side += 2) {
      // Each wing needs its own saved state, or the second would start from the first one's turn.
      // Multiplying the swing by side mirrors the angle, so both wings rise and fall together, and
      // the body painted later covers their roots.
      SavedState wing(cr);
      turnAbout(cr, side * 4, -2, side * g.swing);
      cairo_move_to(cr, side * 4, -2);
      cairo_curve_to(cr, side * 14, -18, side * 26, -16, side * 32, -10);
      cairo_curve_to(cr, side * 22, -8, side * 14, -4, side * 6, 4);
      cairo_close_path(cr);
      shade(cr, pal::stone);
    }
    ellipse(cr, 0, 2, 14, 8);
    shade(cr, pal::white);
    circle(cr, 12, -2, 6);
    shade(cr, pal::white);
    cairo_move_to(cr, 17, -3);
    cairo_line_to(cr, 26, -1);
    cairo_line_to(cr, 17, 1);
    cairo_close_path(cr);
    shade(cr, pal::gold, 1);
    circle(cr, 13.5, -3.5, 1.1);
    dark(cr);
  }
  // Tilted and scaled like this, the top of the crown lands near (28, -3), close to the beak's tip
  // at (26, -1), so the hat hangs from the beak.
  if (hat) drawHat(cr, cx + 22 * s, cy + 8 * s, 0.45 * s, 0.5);
}

void drawSeal(cairo_t* cr, double x, double y, double s, const Gesture& g) {
  // The hop is multiplied by s because it is applied outside the scaled frame: 5 at scale 2 lifts
  // the seal by 10. The sway then turns it about its raised base.
  Placed at(cr, x, y - g.hop * s, s, s, g.sway);
  cairo_move_to(cr, -20, 0);
  cairo_curve_to(cr, -22, -14, -4, -20, 2, -30);
  cairo_curve_to(cr, 8, -40, 20, -36, 18, -26);
  cairo_curve_to(cr, 16, -16, 10, -6, 14, 0);
  cairo_close_path(cr);
  shade(cr, hex(0x8d8ea8));
  cairo_move_to(cr, -4, -16);
  cairo_curve_to(cr, -12, -26, -16, -30, -10, -34);
  cairo_curve_to(cr, -6, -30, -2, -24, 0, -18);
  cairo_close_path(cr);
  shade(cr, hex(0x7a7b96), 1.1);
  circle(cr, 10, -31, 1.4);
  dark(cr);
  circle(cr, 17, -27, 1.4);
  dark(cr);
}

void drawOldMan(cairo_t* cr, double x, double y, double s, const Gesture& g) {
  Placed at(cr, x, y, s);
  ellipse(cr, 0, 0, 22 - 0.2 * g.hop, 4);
  flat(cr, pal::ink, 0.12);
  if (g.hop != 0) cairo_translate(cr, 0, -g.hop);
  if (g.sway != 0) cairo_rotate(cr, g.sway);
  legs(cr, Pose::Stand, pal::navy, pal::bark, g.step);
  roundRect(cr, -14, -54, 28, 32, 8);
  shade(cr, pal::plum);
  // The arms take the waving pose while the legs stand, so he waves in every frame and swing moves
  // the arms.
  arms(cr, Pose::Wave, -50, pal::plum, pal::skin, g.swing);
  circle(cr, 0, -70, 17);
  shade(cr, pal::skin);
  // a round white beard and a cap
  cairo_move_to(cr, -15, -68);
  cairo_curve_to(cr, -16, -46, 16, -46, 15, -68);
  cairo_curve_to(cr, 8, -60, -8, -60, -15, -68);
  cairo_close_path(cr);
  shade(cr, pal::white, 1.2);
  cairo_move_to(cr, -17, -78);
  cairo_curve_to(cr, -14, -94, 14, -94, 17, -78);
  cairo_close_path(cr);
  shade(cr, pal::leaf);
  // Painted last, over the beard and below the cap's edge at -78.
  face(cr, 0, -72, g.blink);
}

void drawOwl(cairo_t* cr, double x, double y, double s) {
  Placed at(cr, x, y, s);
  ellipse(cr, 0, -16, 13, 16);
  shade(cr, hex(0xa77a5a));
  ellipse(cr, 0, -12, 8, 10);
  shade(cr, hex(0xe9d2b4), 1);
  for (int side = -1; side <= 1; side += 2) {
    circle(cr, side * 6, -22, 5.5);
    shade(cr, pal::white, 1.1);
    circle(cr, side * 6, -22, 2.6);
    dark(cr);
    cairo_move_to(cr, side * 4, -31);
    cairo_line_to(cr, side * 12, -36);
    cairo_line_to(cr, side * 11, -28);
    cairo_close_path(cr);
    shade(cr, hex(0xa77a5a), 1);
  }
  // The eyes end half a unit from the middle on either side, so the beak, 4 wide, overlaps both
  // and has to come after them.
  cairo_move_to(cr, -2, -18);
  cairo_line_to(cr, 2, -18);
  cairo_line_to(cr, 0, -14);
  cairo_close_path(cr);
  shade(cr, pal::orange, 0.8);
}

}  // namespace art
