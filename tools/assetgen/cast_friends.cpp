// The four friends and their airship.

#include <algorithm>
#include <cmath>

#include "tools/assetgen/cast.h"
#include "tools/assetgen/cast_parts.h"

namespace art {

using namespace parts;

namespace {

// Like the other three figures below, draws in the frame drawFriend has prepared, from back to
// front, since later shapes hide earlier ones. The frame is moved and not put back here; the
// Placed in drawFriend undoes it.
void tilly(cairo_t* cr, Pose pose, const Gesture& g) {
  const Rgb hair = hex(0xe8743b), dress = pal::sun;
  // The legs come before the drop, so the feet stay at the origin while everything after them
  // sinks with the pose.
  legs(cr, pose, pal::skin, pal::coral, g.step);
  double d = bodyDrop(pose);
  cairo_translate(cr, 0, d);
  // pigtails behind the head
  for (int side = -1; side <= 1; side += 2) {
    circle(cr, side * 21, -66, 7.5);
    shade(cr, hair);
  }
  cairo_move_to(cr, -11, -52);
  cairo_line_to(cr, 11, -52);
  cairo_curve_to(cr, 15, -40, 20, -28, 21, -20);
  cairo_curve_to(cr, 8, -16, -8, -16, -21, -20);
  cairo_curve_to(cr, -20, -28, -15, -40, -11, -52);
  cairo_close_path(cr);
  shade(cr, dress);
  for (int i = -1; i <= 1; ++i) {
    // The outer dots sit 2 lower than the middle one, at -28 against -30.
    circle(cr, i * 8, -30 + std::abs(i) * 2, 2.2);
    flat(cr, pal::white, 0.9);
  }
  // The shoulder height of -48 is repeated in friendsRightHand; change both together.
  arms(cr, pose, -48, dress, pal::skin, g.swing);
  circle(cr, 0, -70, 18);
  shade(cr, pal::skin);
  // fringe
  cairo_move_to(cr, -18, -70);
  cairo_curve_to(cr, -19, -92, 19, -92, 18, -70);
  cairo_curve_to(cr, 12, -78, 4, -80, -2, -76);
  cairo_curve_to(cr, -8, -80, -14, -76, -18, -70);
  cairo_close_path(cr);
  shade(cr, hair);
  for (int side = -1; side <= 1; side += 2) {
    // Four points turned by 45 degrees lie on the diagonals.
    star(cr, side * 23, -74, 4.5, 2, 4, M_PI / 4);
    shade(cr, pal::coral, 1.1);
  }
  face(cr, 0, -67, pose == Pose::Sleep || g.blink);
}

void pip(cairo_t* cr, Pose pose, const Gesture& g) {
  const Rgb skin = pal::skinTan, shirt = pal::leaf, cap = pal::blue;
  legs(cr, pose, skin, pal::red, g.step);
  double d = bodyDrop(pose);
  cairo_translate(cr, 0, d);
  // The shirt painted next reaches down to -26 and covers the top 4 units of this, so no gap shows
  // at the waist.
  roundRect(cr, -12, -30, 24, 12, 4);
  shade(cr, pal::navy);
  roundRect(cr, -13, -53, 26, 27, 7);
  shade(cr, shirt);
  cairo_move_to(cr, -13, -40);
  cairo_line_to(cr, 13, -40);
  cairo_set_line_width(cr, 3);
  // The stripe has no ink edge, so it is stroked directly. In line art its path must be dropped,
  // or it would be drawn along with the arms.
  if (!lineArt()) {
    setColour(cr, lighten(shirt, 0.5));
    cairo_stroke(cr);
  } else {
    cairo_new_path(cr);
  }
  arms(cr, pose, -49, shirt, skin, g.swing);
  circle(cr, 0, -70, 18);
  shade(cr, skin);
  // hair under the cap and the cap with its brim
  cairo_move_to(cr, -18, -70);
  cairo_curve_to(cr, -18, -78, -10, -80, 0, -79);
  cairo_line_to(cr, 18, -76);
  cairo_curve_to(cr, 16, -70, 14, -72, 12, -74);
  cairo_line_to(cr, -14, -72);
  cairo_close_path(cr);
  shade(cr, hex(0x3b2a2a));
  cairo_move_to(cr, -17, -76);
  cairo_curve_to(cr, -16, -96, 16, -96, 17, -76);
  cairo_close_path(cr);
  shade(cr, cap);
  // The brim sticks out towards positive x, so it shows which way he faces and flips with the
  // mirrored frame.
  cairo_move_to(cr, 12, -78);
  cairo_curve_to(cr, 22, -80, 30, -78, 31, -75);
  cairo_curve_to(cr, 24, -73, 16, -74, 10, -75);
  cairo_close_path(cr);
  shade(cr, darken(cap, 0.15));
  circle(cr, 0, -92, 2.5);
  shade(cr, pal::sun, 1);
  face(cr, 0, -66, pose == Pose::Sleep || g.blink);
}

// Bo has his own feet instead of the shared legs, and his own drop instead of bodyDrop.
// friendsRightHand repeats that drop, the shoulder height of -46 and the swapped arm pose, so a
// change to one of them here must be made there too.
void bo(cairo_t* cr, Pose pose, const Gesture& g) {
  const Rgb fur = pal::bear, light = hex(0xeccfa5);
  bool sitting = pose == Pose::Sit || pose == Pose::Sleep;
  for (int side = -1; side <= 1; side += 2) {
    ellipse(cr, side * 10, sitting ? -6 : -7, 9, 8);
    shade(cr, fur);
    ellipse(cr, side * 10, sitting ? -5 : -5, 5, 3.5);
    flat(cr, light);
  }
  double d = sitting ? 6 : 0;
  // The feet are already drawn, so the drop lowers just the body and head towards them.
  cairo_translate(cr, 0, d);
  ellipse(cr, 0, -32, 19, 21);
  shade(cr, fur);
  ellipse(cr, 0, -28, 12, 13);
  shade(cr, light, 1.1);
  // Standing, he holds his arms as if sitting; other poses pass through unchanged.
  arms(cr, pose == Pose::Stand ? Pose::Sit : pose, -46, fur, fur, g.swing);
  for (int side = -1; side <= 1; side += 2) {
    circle(cr, side * 14, -83, 7.5);
    shade(cr, fur);
    circle(cr, side * 14, -83, 4);
    flat(cr, light);
  }
  circle(cr, 0, -68, 19);
  shade(cr, fur);
  // red scarf
  roundRect(cr, -15, -53, 30, 7, 3.5);
  shade(cr, pal::red);
  roundRect(cr, 6, -50, 7, 14, 3);
  shade(cr, pal::red);
  // The muzzle ends at -53.5, just above the scarf's top edge at -53.
  ellipse(cr, 0, -61, 9.5, 7.5);
  shade(cr, light, 1.2);
  ellipse(cr, 0, -64, 3.8, 2.8);
  dark(cr);
  face(cr, 0, -71, pose == Pose::Sleep || g.blink, 7.5);
}

void nell(cairo_t* cr, Pose pose, const Gesture& g) {
  const Rgb fur = hex(0xf4eef2), inner = pal::rose, dress = pal::lilac;
  legs(cr, pose, fur, pal::plum, g.step);
  double d = bodyDrop(pose);
  cairo_translate(cr, 0, d);
  cairo_move_to(cr, -10, -52);
  cairo_line_to(cr, 10, -52);
  cairo_line_to(cr, 18, -20);
  cairo_curve_to(cr, 6, -16, -6, -16, -18, -20);
  cairo_close_path(cr);
  shade(cr, dress);
  // y is a base line: the bands start at -32 and -23 and sag towards the middle. In line art they
  // go through outline to become black; in colour they are plain white strokes.
  for (double y : {-40.0, -31.0}) {
    cairo_move_to(cr, -14, y + 8);
    cairo_curve_to(cr, -5, y + 11, 5, y + 11, 14, y + 8);
    if (lineArt()) {
      outline(cr, 1);
    } else {
      cairo_set_line_width(cr, 1.6);
      setColour(cr, pal::white, 0.8);
      cairo_stroke(cr);
    }
  }
  arms(cr, pose, -48, dress, fur, g.swing);
  for (int side = -1; side <= 1; side += 2) {
    // Each ear has a frame with its origin on the head's edge, so the angle swings it about its
    // base. It leans outwards by 0.18 radians, or by 0.9, about 52 degrees, when she sleeps. The
    // ear reaches 2 units past the pivot, and the head painted afterwards hides that end.
    Placed ear(cr, side * 8, -84, 1, 1, side * (pose == Pose::Sleep ? 0.9 : 0.18));
    ellipse(cr, 0, -16, 6.5, 18);
    shade(cr, fur);
    ellipse(cr, 0, -15, 3.2, 13);
    flat(cr, inner);
  }
  ellipse(cr, 0, -69, 18, 17);
  shade(cr, fur);
  ellipse(cr, 0, -63, 2.6, 2);
  shade(cr, inner, 1);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 5, -62);
    cairo_line_to(cr, side * 14, -64);
    cairo_move_to(cr, side * 5, -61);
    cairo_line_to(cr, side * 14, -59);
    outline(cr, 0.7);
  }
  face(cr, 0, -70, pose == Pose::Sleep || g.blink);
  // a bow between the ears
  heart(cr, 0, -86, 7);
  shade(cr, pal::teal, 1.1);
}

}  // namespace

// Sets up the frame the four figures share: mirror and scale, then hop, then sway. Since the lift
// comes before the turn, a figure leans about its raised feet, and since both lie inside the
// mirror, a sway leans a left-facing figure the opposite way on screen. friendsRightHand repeats
// these steps in numbers.
void drawFriend(cairo_t* cr, Friend who, double x, double y, double scale, Pose pose, bool faceLeft,
                const Gesture& g) {
  Placed at(cr, x, y, faceLeft ? -scale : scale, scale);
  // a soft ground shadow, shrinking as the figure leaves it
  ellipse(cr, 0, 0, 22 - 0.2 * g.hop, 4);
  // Painted before the hop, so the shadow stays on the ground; line art leaves it out.
  flat(cr, pal::ink, 0.12);
  if (g.hop != 0) cairo_translate(cr, 0, -g.hop);
  if (g.sway != 0) cairo_rotate(cr, g.sway);
  switch (who) {
    case Friend::Tilly: tilly(cr, pose, g); break;
    case Friend::Pip: pip(cr, pose, g); break;
    case Friend::Bo: bo(cr, pose, g); break;
    case Friend::Nell: nell(cr, pose, g); break;
  }
}

// Follows a point of the arm through the same transforms as the drawing, from the inside out:
// drop, sway, hop, mirror and scale, position. With no sway or drop, a hand at (20, -40), hop 10
// and scale 0.5 placed at (100, 200) ends at (110, 175), or at (90, 175) facing left.
Point friendsRightHand(Friend who, double x, double y, double scale, Pose pose, bool faceLeft, const Gesture& g) {
  // the shoulders and the body's drop of each friend's own drawing above
  const bool bear = who == Friend::Bo;
  // These must equal the heights the figures pass to arms, or a held string comes away from the
  // hand.
  const double shoulder = who == Friend::Bo ? -46 : who == Friend::Pip ? -49 : -48;
  const double drop = bear ? ((pose == Pose::Sit || pose == Pose::Sleep) ? 6 : 0) : bodyDrop(pose);
  const Point h = handAt(bear && pose == Pose::Stand ? Pose::Sit : pose, shoulder, 1, g.swing);
  const double c = std::cos(g.sway), s = std::sin(g.sway), hy = h.y + drop;
  // The same turn as cairo_rotate. The hop is subtracted after it, because drawFriend lifts the
  // frame before turning it.
  const double lx = h.x * c - hy * s, ly = h.x * s + hy * c - g.hop;
  return {x + (faceLeft ? -scale : scale) * lx, y + scale * ly};
}

// The ship is laid out with its nose at negative x, so here facing right is the mirrored case. The
// sway is applied outside the mirror: a positive one turns the ship clockwise on screen, which
// raises a left-pointing nose and lowers a right-pointing one.
void drawAirship(cairo_t* cr, double cx, double cy, double scale, bool faceRight, bool crew, const Gesture& g) {
  Placed at(cr, cx, cy, faceRight ? -scale : scale, scale, g.sway);
  // ropes
  for (double rx : {-16.0, -5.0, 6.0, 17.0}) {
    // The ropes draw together downwards: the first runs from x -20.8 under the envelope to -12.8
    // at the basket.
    cairo_move_to(cr, rx * 1.3, 4);
    cairo_line_to(cr, rx * 0.8, 18);
  }
  outline(cr, 1);
  // tail fins
  cairo_move_to(cr, 30, -14);
  cairo_line_to(cr, 50, -30);
  cairo_line_to(cr, 52, -20);
  cairo_line_to(cr, 40, -10);
  cairo_close_path(cr);
  shade(cr, pal::teal);
  cairo_move_to(cr, 30, -6);
  cairo_line_to(cr, 52, 6);
  cairo_line_to(cr, 50, -4);
  cairo_line_to(cr, 40, -10);
  cairo_close_path(cr);
  shade(cr, pal::teal);
  // the round red envelope with cream meridian stripes
  ellipse(cr, 0, -10, 40, 23);
  shade(cr, pal::red);
  if (!lineArt()) {
    {
      // Keeps the clip and the fill rule from reaching the shapes drawn later.
      SavedState saved(cr);
      ellipse(cr, 0, -10, 40, 23);
      cairo_clip(cr);
      for (double k : {0.8, 0.34}) {
        ellipse(cr, 0, -10, 40 * k, 23.5);
        // With this rule the space between two nested ellipses is filled and the inside left open,
        // so one pair makes a stripe on both sides: for 0.8, from 32 to 24.8 units out. They are
        // slightly taller than the envelope, and the clip trims them.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        ellipse(cr, 0, -10, 40 * (k - 0.18), 23.5);
        flat(cr, pal::cream, 0.9);
      }
    }
    sheen(cr, -28, -31, 50, 14, 0.5);
  } else {
    // The edges of the same two stripes, since 0.62 and 0.16 are 0.8 and 0.34 less 0.18.
    for (double k : {0.8, 0.62, 0.34, 0.16}) {
      ellipse(cr, 0, -10, 40 * k, 23);
      outline(cr, 1.1);
    }
  }
  // Drawn again because the stripes cover the inner half of the first outline where they meet the
  // edge.
  ellipse(cr, 0, -10, 40, 23);
  outline(cr, kLine);
  // nose cap
  ellipse(cr, -39, -10, 3, 5.5);
  shade(cr, pal::sun, 1.2);
  // gondola
  if (crew) {
    // Passes on the blink alone: swing turns the propeller here and would move their arms, while
    // the sway already reaches them through the ship's frame.
    const Gesture each{.blink = g.blink};
    // The bobbing goes into the position, in the ship's units, with a different share for each
    // friend: a hop of 5 lifts them by 5, 3 and 4. They are painted before the basket so that its
    // wall hides what is behind it.
    drawFriend(cr, Friend::Tilly, -12, 34 - g.hop, 0.34, Pose::Stand, false, each);
    drawFriend(cr, Friend::Bo, -1, 34 - 0.6 * g.hop, 0.32, Pose::Stand, false, each);
    drawFriend(cr, Friend::Nell, 10, 33 - 0.8 * g.hop, 0.3, Pose::Stand, false, each);
  }
  // the wicker basket and its horn
  cairo_move_to(cr, -19, 17);
  cairo_line_to(cr, 19, 17);
  cairo_line_to(cr, 16, 31);
  cairo_line_to(cr, -16, 31);
  cairo_close_path(cr);
  shade(cr, pal::wood);
  if (!lineArt()) {
    SavedState saved(cr);
    // shade consumed the basket's path, so it is built again as the clip; keep the two in step.
    cairo_move_to(cr, -19, 17);
    cairo_line_to(cr, 19, 17);
    cairo_line_to(cr, 16, 31);
    cairo_line_to(cr, -16, 31);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.7);
    setColour(cr, pal::bark, 0.6);
    // Each step adds two crossing diagonals to one path, stroked once after the loop. They start
    // outside the basket, at -22 against its edge at -19, so that the weave fills the corners.
    for (double wx = -22; wx < 22; wx += 4) {
      cairo_move_to(cr, wx, 17);
      cairo_line_to(cr, wx + 4, 31);
      cairo_move_to(cr, wx + 4, 17);
      cairo_line_to(cr, wx, 31);
    }
    cairo_stroke(cr);
  }
  roundRect(cr, -20, 15.5, 40, 4, 2);
  shade(cr, pal::bark, 1);
  cairo_move_to(cr, -18, 22);
  cairo_line_to(cr, -27, 18);
  cairo_line_to(cr, -27, 27);
  cairo_close_path(cr);
  shade(cr, pal::gold, 1);
  // propeller
  // the blades seen edge on: turning, they seem to shorten and grow
  limb(cr, 19, 23, 26, 23, 2, pal::stone);
  // Half the length of a blade: 7 at swing 0, and 1.05 at a quarter turn instead of 0, a radius
  // ellipse can't take. Using it also as the distance from the hub keeps the blades' inner ends
  // meeting at (28, 23) whatever their length.
  const double blade = 7 * std::max(0.15, std::abs(std::cos(g.swing)));
  ellipse(cr, 28, 23 - blade, 2.6, blade);
  shade(cr, pal::sun, 1.1);
  ellipse(cr, 28, 23 + blade, 2.6, blade);
  shade(cr, pal::sun, 1.1);
  circle(cr, 28, 23, 2.4);
  shade(cr, pal::red, 1);
  // pennant on top
  cairo_move_to(cr, 0, -31);
  cairo_line_to(cr, 0, -40);
  outline(cr, 1.1);
  cairo_move_to(cr, 0, -40);
  cairo_line_to(cr, 11, -37);
  cairo_line_to(cr, 0, -34);
  cairo_close_path(cr);
  shade(cr, pal::red, 1);
}

}  // namespace art
