/*
 * Paints the characters and scenery of the pictures: friends, people, animals, the airship,
 * buildings, plants and sky. Most painters save the context, move the origin to the given point,
 * scale, draw their parts in fixed coordinates from back to front and restore; standing figures
 * have their ground at y = 0 and rise into negative y. Parts drawn later cover earlier ones, so
 * the order of the calls is part of the picture. The friends are chosen in drawFriend and share
 * limb, arms, legs and face with the other people. Branches on lineArt() drop glows and replace
 * colour details.
 */
#include "tools/assetgen/cast.h"

#include <cmath>
#include <vector>

namespace art {

namespace {

struct Disc {
  double x, y, r;
};

// Overlapping discs read as one shape: outline pass first, then the fill covers the inner lines.
void blob(cairo_t* cr, const std::vector<Disc>& discs, Rgb c, double line = kLine) {
  for (const auto& d : discs) circle(cr, d.x, d.y, d.r);
  // Twice the width, because the fill later hides the half that lies inside the discs; a line of
  // 1.5 is stroked 3 wide and shows 1.5.
  outline(cr, line * 2);
  // The gradient runs from the highest to the lowest edge of the whole group, so the discs share
  // one shading instead of each having its own.
  double y0 = 1e9, y1 = -1e9;
  for (const auto& d : discs) {
    y0 = std::min(y0, d.y - d.r);
    y1 = std::max(y1, d.y + d.r);
  }
  // outline() consumed the path, so the discs are added again. They all turn the same way, so
  // overlaps are filled and not cut out.
  for (const auto& d : discs) circle(cr, d.x, d.y, d.r);
  if (lineArt()) {
    cairo_save(cr);
    // Clearing the insides removes the lines where discs overlap and leaves only the outer
    // contour, with nothing filled.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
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

// A rounded tube (arm, leg, rope): ink rim, then the colour inside.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  if (lineArt()) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    // 4.4 is twice the line art width of 2.2, so a limb's edge matches the outline of the other
    // shapes.
    cairo_set_line_width(cr, width + 4.4);
    cairo_stroke_preserve(cr);
    // The second, narrower stroke below now erases the middle of the black one and leaves two
    // edges with a transparent inside.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  } else {
    setColour(cr, pal::ink);
    // An arm of width 6.5 is stroked 9.5 wide in ink and then 6.5 in colour, which leaves a rim of
    // 1.5 on each side. The path is preserved because both strokes use it.
    cairo_set_line_width(cr, width + 2 * kLine);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
  }
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Draws eyes, cheeks and smile around the point between the eyes; spread is the distance from
// there to each eye. Sizes are fixed, so a larger or smaller face needs a scaled frame.
void face(cairo_t* cr, double cx, double cy, bool asleep, double spread = 6.5) {
  for (int side = -1; side <= 1; side += 2) {
    double ex = cx + side * spread;
    if (asleep) {
      // With y pointing down, the arc from 27 to 153 degrees sags, which reads as a closed lid;
      // the smile below is made in the same way.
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

// Draws both arms from shoulders at x = -11 and 11 to hands placed by the pose. Hands hang 22
// below the shoulder unless a later line overrides them: with shoulderY -48 they hang at -26 and
// are raised to -68.
void arms(cairo_t* cr, Pose pose, double shoulderY, Rgb sleeve, Rgb hand) {
  struct Arm {
    double x1, y1;
  };
  Arm left{-18, shoulderY + 22}, right{18, shoulderY + 22};
  if (pose == Pose::Wave) right = {26, shoulderY - 20};
  if (pose == Pose::Cheer) left = {-26, shoulderY - 20}, right = {26, shoulderY - 20};
  if (pose == Pose::Sit || pose == Pose::Sleep) left = {-14, shoulderY + 18}, right = {14, shoulderY + 18};
  for (auto [sx, a] : {std::pair{-11.0, left}, std::pair{11.0, right}}) {
    limb(cr, sx, shoulderY, a.x1, a.y1, 6.5, sleeve);
    circle(cr, a.x1, a.y1, 4.2);
    shade(cr, hand, 1.2);
  }
}

// Must run before the body is moved down by bodyDrop, so that the shoes stay on the ground and the
// clothes drawn later cover the tops of the legs.
void legs(cairo_t* cr, Pose pose, Rgb legColour, Rgb shoe) {
  bool sitting = pose == Pose::Sit || pose == Pose::Sleep;
  for (int side = -1; side <= 1; side += 2) {
    if (sitting) {
      // Seated legs start 10 units lower and spread outwards to x = 11 on each side, where the
      // lowered body still meets them.
      limb(cr, side * 6, -14, side * 11, -4, 7, legColour);
      ellipse(cr, side * 13, -2, 6.5, 4);
    } else {
      limb(cr, side * 6, -24, side * 6.5, -5, 7, legColour);
      ellipse(cr, side * 8, -2.5, 7, 4);
    }
    shade(cr, shoe, 1.3);
  }
}

// How far the body, arms and head sink when the figure sits or sleeps, in the figure's own units;
// 0 otherwise.
double bodyDrop(Pose pose) { return (pose == Pose::Sit || pose == Pose::Sleep) ? 12 : 0; }

void tilly(cairo_t* cr, Pose pose) {
  const Rgb hair = hex(0xe8743b), dress = pal::sun;
  legs(cr, pose, pal::skin, pal::coral);
  double d = bodyDrop(pose);
  // This shift is not undone here: it holds for the rest of the figure and ends with the restore
  // in drawFriend. The same goes for the other friends.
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
    circle(cr, i * 8, -30 + std::abs(i) * 2, 2.2);
    flat(cr, pal::white, 0.9);
  }
  arms(cr, pose, -48, dress, pal::skin);
  // The head follows the dress and arms so that it covers the neckline, and precedes the fringe
  // and face that lie on it.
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
    // A four-pointed star turned by 45 degrees stands on two tips and looks like a bow on the
    // pigtail.
    star(cr, side * 23, -74, 4.5, 2, 4, M_PI / 4);
    shade(cr, pal::coral, 1.1);
  }
  face(cr, 0, -67, pose == Pose::Sleep);
}

void pip(cairo_t* cr, Pose pose) {
  const Rgb skin = pal::skinTan, shirt = pal::leaf, cap = pal::blue;
  legs(cr, pose, skin, pal::red);
  double d = bodyDrop(pose);
  cairo_translate(cr, 0, d);
  // The trousers span y -30 to -18 and the shirt drawn next reaches down to -26, so only the lower
  // 8 units show.
  roundRect(cr, -12, -30, 24, 12, 4);
  shade(cr, pal::navy);
  roundRect(cr, -13, -53, 26, 27, 7);
  shade(cr, shirt);
  cairo_move_to(cr, -13, -40);
  cairo_line_to(cr, 13, -40);
  cairo_set_line_width(cr, 3);
  if (!lineArt()) {
    setColour(cr, lighten(shirt, 0.5));
    cairo_stroke(cr);
  } else {
    // The stripe's path has to go even when it is not drawn, or the first arm would stroke it as
    // well.
    cairo_new_path(cr);
  }
  arms(cr, pose, -49, shirt, skin);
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
  cairo_move_to(cr, 12, -78);
  cairo_curve_to(cr, 22, -80, 30, -78, 31, -75);
  cairo_curve_to(cr, 24, -73, 16, -74, 10, -75);
  cairo_close_path(cr);
  shade(cr, darken(cap, 0.15));
  circle(cr, 0, -92, 2.5);
  shade(cr, pal::sun, 1);
  face(cr, 0, -66, pose == Pose::Sleep);
}

void bo(cairo_t* cr, Pose pose) {
  const Rgb fur = pal::bear, light = hex(0xeccfa5);
  bool sitting = pose == Pose::Sit || pose == Pose::Sleep;
  for (int side = -1; side <= 1; side += 2) {
    ellipse(cr, side * 10, sitting ? -6 : -7, 9, 8);
    shade(cr, fur);
    ellipse(cr, side * 10, sitting ? -5 : -5, 5, 3.5);
    flat(cr, light);
  }
  // Half the drop of the other friends, as this figure has only feet and no legs that could fold.
  double d = sitting ? 6 : 0;
  cairo_translate(cr, 0, d);
  ellipse(cr, 0, -32, 19, 21);
  shade(cr, fur);
  ellipse(cr, 0, -28, 12, 13);
  shade(cr, light, 1.1);
  // Standing borrows the seated arms, which are shorter and closer in: the hands end at x = 14 and
  // y = -28 instead of 18 and -24, over the belly.
  arms(cr, pose == Pose::Stand ? Pose::Sit : pose, -46, fur, fur);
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
  ellipse(cr, 0, -61, 9.5, 7.5);
  shade(cr, light, 1.2);
  ellipse(cr, 0, -64, 3.8, 2.8);
  dark(cr);
  // The eyes are set wider than the default 6.5, and the face comes last so that the smile lies on
  // top of the muzzle.
  face(cr, 0, -71, pose == Pose::Sleep, 7.5);
}

void nell(cairo_t* cr, Pose pose) {
  const Rgb fur = hex(0xf4eef2), inner = pal::rose, dress = pal::lilac;
  legs(cr, pose, fur, pal::plum);
  double d = bodyDrop(pose);
  cairo_translate(cr, 0, d);
  cairo_move_to(cr, -10, -52);
  cairo_line_to(cr, 10, -52);
  cairo_line_to(cr, 18, -20);
  cairo_curve_to(cr, 6, -16, -6, -16, -18, -20);
  cairo_close_path(cr);
  shade(cr, dress);
  for (double y : {-40.0, -31.0}) {
    cairo_move_to(cr, -14, y + 8);
    cairo_curve_to(cr, -5, y + 11, 5, y + 11, 14, y + 8);
    // The hem lines are white on the dress; line art has no fill for them to show against, so they
    // become thin black lines there.
    if (lineArt()) {
      outline(cr, 1);
    } else {
      cairo_set_line_width(cr, 1.6);
      setColour(cr, pal::white, 0.8);
      cairo_stroke(cr);
    }
  }
  arms(cr, pose, -48, dress, fur);
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, side * 8, -84);
    // Each ear turns around its base, outwards on both sides because side flips the sign: about 10
    // degrees when awake, about 52 when asleep. The head drawn afterwards hides the bases.
    cairo_rotate(cr, side * (pose == Pose::Sleep ? 0.9 : 0.18));
    ellipse(cr, 0, -16, 6.5, 18);
    shade(cr, fur);
    ellipse(cr, 0, -15, 3.2, 13);
    flat(cr, inner);
    cairo_restore(cr);
  }
  ellipse(cr, 0, -69, 18, 17);
  shade(cr, fur);
  ellipse(cr, 0, -63, 2.6, 2);
  shade(cr, inner, 1);
  // Both whiskers of a side go into one path and are stroked together; multiplying by side mirrors
  // them.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 5, -62);
    cairo_line_to(cr, side * 14, -64);
    cairo_move_to(cr, side * 5, -61);
    cairo_line_to(cr, side * 14, -59);
    outline(cr, 0.7);
  }
  face(cr, 0, -70, pose == Pose::Sleep);
  // a bow between the ears
  heart(cr, 0, -86, 7);
  shade(cr, pal::teal, 1.1);
}

}  // namespace

void drawFriend(cairo_t* cr, Friend who, double x, double y, double scale, Pose pose, bool faceLeft) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // A negative x scale mirrors the whole figure around x, so the arm raised in the Wave pose
  // changes sides too.
  cairo_scale(cr, faceLeft ? -scale : scale, scale);
  // a soft ground shadow
  ellipse(cr, 0, 0, 22, 4);
  flat(cr, pal::ink, 0.12);
  switch (who) {
    case Friend::Tilly: tilly(cr, pose); break;
    case Friend::Pip: pip(cr, pose); break;
    case Friend::Bo: bo(cr, pose); break;
    case Friend::Nell: nell(cr, pose); break;
  }
  // Also takes back the drop that a friend's painter left in the matrix, so nothing leaks into the
  // caller's frame.
  cairo_restore(cr);
}

void drawAirship(cairo_t* cr, double cx, double cy, double scale, bool faceRight, bool crew) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The ship is drawn with its nose at x = -39 and its fins on the right, so it flies left unless
  // mirrored.
  cairo_scale(cr, faceRight ? -scale : scale, scale);
  // ropes
  for (double rx : {-16.0, -5.0, 6.0, 17.0}) {
    // The ropes converge downwards: the one for 17 runs from x = 22.1 under the envelope to 13.6
    // at the basket. All four are stroked in one go.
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
    cairo_save(cr);
    // shade() consumed the envelope's path, so it is built again as a clip. The stripe ellipses
    // are half a unit taller than the envelope, and the clip trims them so that they end exactly
    // at its edge.
    ellipse(cr, 0, -10, 40, 23);
    cairo_clip(cr);
    for (double k : {0.8, 0.34}) {
      ellipse(cr, 0, -10, 40 * k, 23.5);
      // Even-odd turns the two nested ellipses into a ring; for k = 0.8 the stripe lies between 32
      // and 24.8 units from the middle. The usual winding rule would fill the whole ellipse. The
      // restore after the loop resets the rule.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      ellipse(cr, 0, -10, 40 * (k - 0.18), 23.5);
      flat(cr, pal::cream, 0.9);
    }
    cairo_restore(cr);
    sheen(cr, -28, -31, 50, 14, 0.5);
  } else {
    // The same stripes as contours: 0.62 and 0.16 are the inner edges, each 0.18 below its outer
    // one. Change them together with the coloured version.
    for (double k : {0.8, 0.62, 0.34, 0.16}) {
      ellipse(cr, 0, -10, 40 * k, 23);
      outline(cr, 1.1);
    }
  }
  // The stripes and the sheen have painted over the inner half of the envelope's line, so it is
  // stroked once more.
  ellipse(cr, 0, -10, 40, 23);
  outline(cr, kLine);
  // nose cap
  ellipse(cr, -39, -10, 3, 5.5);
  shade(cr, pal::sun, 1.2);
  // gondola
  if (crew) {
    drawFriend(cr, Friend::Tilly, -12, 34, 0.34);
    drawFriend(cr, Friend::Bo, -1, 34, 0.32);
    drawFriend(cr, Friend::Nell, 10, 33, 0.3);
  }
  // the wicker basket and its horn
  cairo_move_to(cr, -19, 17);
  cairo_line_to(cr, 19, 17);
  cairo_line_to(cr, 16, 31);
  cairo_line_to(cr, -16, 31);
  cairo_close_path(cr);
  shade(cr, pal::wood);
  if (!lineArt()) {
    cairo_save(cr);
    cairo_move_to(cr, -19, 17);
    cairo_line_to(cr, 19, 17);
    cairo_line_to(cr, 16, 31);
    cairo_line_to(cr, -16, 31);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.7);
    setColour(cr, pal::bark, 0.6);
    // Crossed diagonals 4 units apart. They start beyond the basket's sides so that the corners
    // are covered, and the clip cuts off what sticks out.
    for (double wx = -22; wx < 22; wx += 4) {
      cairo_move_to(cr, wx, 17);
      cairo_line_to(cr, wx + 4, 31);
      cairo_move_to(cr, wx + 4, 17);
      cairo_line_to(cr, wx, 31);
    }
    // One stroke for the whole weave keeps the crossings as light as the rest; separate
    // translucent strokes would darken them.
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  roundRect(cr, -20, 15.5, 40, 4, 2);
  shade(cr, pal::bark, 1);
  cairo_move_to(cr, -18, 22);
  cairo_line_to(cr, -27, 18);
  cairo_line_to(cr, -27, 27);
  cairo_close_path(cr);
  shade(cr, pal::gold, 1);
  // propeller
  limb(cr, 19, 23, 26, 23, 2, pal::stone);
  ellipse(cr, 28, 16, 2.6, 7);
  shade(cr, pal::sun, 1.1);
  ellipse(cr, 28, 30, 2.6, 7);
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
  cairo_restore(cr);
}

void drawHat(cairo_t* cr, double cx, double cy, double s, double tilt, bool nest) {
  cairo_save(cr);
  // (cx, cy) is the middle of the brim, and tilt turns the hat around it, so callers place it by
  // where the brim should rest.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, tilt);
  cairo_scale(cr, s, s);
  // The feather goes first so that its lower end disappears behind the crown. With a nest there is
  // no feather, and birds replace the red balls at the end.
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
      circle(cr, i * 6.5, -27, 4.2);
      shade(cr, hex(0xc9a37a), 1);
      cairo_arc(cr, i * 6.5 - 1.5, -27.5, 1.1, 0.1 * M_PI, 0.9 * M_PI);
      cairo_arc(cr, i * 6.5 + 1.5, -27.5, 1.1, 0.1 * M_PI, 0.9 * M_PI);
      outline(cr, 0.6);
      cairo_move_to(cr, i * 6.5 - 1, -25.5);
      cairo_line_to(cr, i * 6.5 + 1, -25.5);
      cairo_line_to(cr, i * 6.5, -24.2);
      cairo_close_path(cr);
      shade(cr, pal::orange, 0.5);
    }
  } else {
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, -4 + i * 4, -25);
      // The stems fan out: their feet are 4 apart, their tips 5. Each ball is drawn after its stem
      // and covers the tip.
      cairo_line_to(cr, -6 + i * 5, -31);
      outline(cr, 0.8);
      circle(cr, -6 + i * 5, -32, 2.6);
      shade(cr, pal::red, 0.9);
    }
  }
  cairo_restore(cr);
}

void drawGranny(cairo_t* cr, double x, double y, double s, bool hat, bool waving) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  ellipse(cr, 0, 0, 22, 4);
  flat(cr, pal::ink, 0.12);
  legs(cr, Pose::Stand, pal::skin, pal::plum);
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
  arms(cr, waving ? Pose::Wave : Pose::Stand, -50, pal::teal, pal::skin);
  circle(cr, 0, -71, 17);
  shade(cr, pal::skin);
  // white hair with a bun
  circle(cr, 0, -90, 7);
  shade(cr, pal::white, 1.2);
  cairo_move_to(cr, -17, -70);
  cairo_curve_to(cr, -18, -90, 18, -90, 17, -70);
  cairo_curve_to(cr, 10, -80, -10, -80, -17, -70);
  cairo_close_path(cr);
  shade(cr, pal::white, 1.2);
  face(cr, 0, -68, false);
  for (int side = -1; side <= 1; side += 2) {
    // The glasses share their centres with the eyes, which face() puts at 6.5 to each side of x =
    // 0 on y = -68; moving one means moving the other.
    circle(cr, side * 6.5, -68, 4.2);
    outline(cr, 1);
  }
  cairo_restore(cr);
  // The frame is already restored, so the offsets are multiplied by s here. With y = 100 and s = 2
  // the brim sits at 100 - 172 = -72 and the hat's scale is 1.8.
  if (hat) drawHat(cr, x, y - 86 * s, 0.9 * s);
}

void drawHen(cairo_t* cr, double x, double y, double s, bool faceLeft) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The hen looks to the right as drawn, and faceLeft mirrors it around the point between its
  // feet.
  cairo_scale(cr, faceLeft ? -s : s, s);
  cairo_move_to(cr, -3, 0);
  cairo_line_to(cr, -3, -5);
  cairo_move_to(cr, 3, 0);
  cairo_line_to(cr, 3, -5);
  outline(cr, 1.3);
  cairo_move_to(cr, -12, -16);
  cairo_curve_to(cr, -16, -26, -10, -28, -9, -20);
  cairo_curve_to(cr, -4, -24, 12, -24, 12, -12);
  cairo_curve_to(cr, 12, -4, 4, -4, 0, -4);
  cairo_curve_to(cr, -8, -4, -12, -8, -12, -16);
  cairo_close_path(cr);
  shade(cr, pal::white);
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
  cairo_restore(cr);
}

void drawCow(cairo_t* cr, double x, double y, double s, bool hat) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  ellipse(cr, 0, 0, 40, 5);
  flat(cr, pal::ink, 0.12);
  // The legs reach up to y = -22 and the body comes down to -18, so the body covers their tops.
  for (double lx : {-26.0, -14.0, 14.0, 26.0}) {
    roundRect(cr, lx - 4, -22, 8, 22, 3);
    shade(cr, pal::white);
    roundRect(cr, lx - 4, -5, 8, 5, 2);
    shade(cr, pal::ink, 1);
  }
  roundRect(cr, -36, -52, 64, 34, 16);
  shade(cr, pal::white);
  if (!lineArt()) {
    ellipse(cr, -14, -40, 9, 7);
    flat(cr, pal::ink, 0.85);
    ellipse(cr, 12, -30, 7, 6);
    flat(cr, pal::ink, 0.85);
  }
  cairo_move_to(cr, -36, -40);
  cairo_curve_to(cr, -44, -36, -44, -26, -40, -22);
  outline(cr, 1.5);
  // the head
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
  circle(cr, 33, -61, 1.8);
  dark(cr);
  circle(cr, 43, -61, 1.8);
  dark(cr);
  cairo_restore(cr);
  // Drawn in the caller's frame, hence the factors of s: the head's centre is at x = 38 and its
  // top at y = -73, so the hat rests on it at -70, tilted by about 14 degrees.
  if (hat) drawHat(cr, x + 38 * s, y - 70 * s, 0.55 * s, 0.25);
}

void drawGull(cairo_t* cr, double cx, double cy, double s, bool hat) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  // wings up
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 4, -2);
    cairo_curve_to(cr, side * 14, -18, side * 26, -16, side * 32, -10);
    cairo_curve_to(cr, side * 22, -8, side * 14, -4, side * 6, 4);
    cairo_close_path(cr);
    shade(cr, pal::stone);
  }
  // The body comes after the wings and covers the places where they join it.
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
  cairo_restore(cr);
  // The hat sits at (22, 8) in the gull's units, just below the tip of the beak at (26, -1), and
  // is scaled along with the bird.
  if (hat) drawHat(cr, cx + 22 * s, cy + 8 * s, 0.45 * s, 0.5);
}

void drawSeal(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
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
  cairo_restore(cr);
}

void drawBoat(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  // The mast starts at y = -8, below the hull's upper edge at -10, so the hull drawn last hides
  // its foot.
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
  cairo_restore(cr);
}

void drawOldMan(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  ellipse(cr, 0, 0, 22, 4);
  flat(cr, pal::ink, 0.12);
  legs(cr, Pose::Stand, pal::navy, pal::bark);
  roundRect(cr, -14, -54, 28, 32, 8);
  shade(cr, pal::plum);
  // Only the arms take the waving pose; the legs above stand. The arms precede the head, so the
  // face is not covered by the raised hand's sleeve.
  arms(cr, Pose::Wave, -50, pal::plum, pal::skin);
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
  face(cr, 0, -72, false);
  cairo_restore(cr);
}

void drawCake(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  ellipse(cr, 0, 0, 30, 6);
  shade(cr, pal::white);
  roundRect(cr, -24, -22, 48, 20, 5);
  shade(cr, pal::rose);
  roundRect(cr, -17, -38, 34, 17, 5);
  shade(cr, pal::cream);
  for (int i = -1; i <= 1; ++i) {
    roundRect(cr, i * 9 - 1.5, -48, 3, 10, 1);
    // i is 0 for the middle candle, which therefore gets the sun colour, while the outer two are
    // sky blue.
    shade(cr, i ? pal::sky : pal::sun, 0.8);
    ellipse(cr, i * 9, -51, 2, 3);
    flat(cr, pal::orange);
  }
  circle(cr, 0, -40, 3);
  shade(cr, pal::red, 1);
  cairo_restore(cr);
}

void drawHouse(cairo_t* cr, double x, double y, double s, Rgb wall, Rgb roof, bool lit) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  // Pebbleby's houses are round, with red domed roofs
  roundRect(cr, 9, -60, 7, 16, 1.5);
  shade(cr, pal::stone);
  roundRect(cr, -21, -36, 42, 36, 16);
  shade(cr, wall);
  cairo_new_path(cr);
  // With y pointing down, the arc from pi to 2 pi passes over the top. Its radius of 25 lets the
  // roof overhang the walls, which end at 21, by 4 on each side.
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
  if (lit && !lineArt()) {
    // The glow is laid over the finished house. Its gradient reaches zero at 40, the radius of the
    // filled circle, so no edge shows.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, -20, 2, 0, -20, 40);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.4, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
    cairo_set_source(cr, g);
    circle(cr, 0, -20, 40);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_restore(cr);
}

void drawWindmill(cairo_t* cr, double x, double y, double s, double turn) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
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
  // From here on the origin is the hub, so turn spins the sails around it while the tower stays as
  // drawn.
  cairo_translate(cr, 0, -58);
  cairo_rotate(cr, turn);
  for (int i = 0; i < 4; ++i) {
    // Each sail gets its own saved frame, or the rotations would add up: the angles would become
    // 0, 90, 270 and 540 degrees instead of quarter turns.
    cairo_save(cr);
    cairo_rotate(cr, i * M_PI / 2);
    roundRect(cr, -1.5, -40, 3, 40, 1.5);
    shade(cr, pal::bark, 1);
    roundRect(cr, 1.5, -38, 9, 28, 1.5);
    shade(cr, pal::paper, 1.1);
    cairo_restore(cr);
  }
  circle(cr, 0, 0, 3.5);
  shade(cr, pal::sun, 1.1);
  cairo_restore(cr);
}

void drawTree(cairo_t* cr, double x, double y, double s, Rgb crown) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, -4, 0);
  cairo_line_to(cr, -3, -26);
  cairo_line_to(cr, 3, -26);
  cairo_line_to(cr, 4, 0);
  cairo_close_path(cr);
  shade(cr, pal::bark);
  // The lowest disc reaches down to y = -20 and the trunk ends at -26, so the crown overlaps the
  // trunk by 6 units and no gap can show.
  blob(cr, {{-10, -34, 11}, {10, -34, 11}, {0, -46, 13}, {0, -30, 10}}, crown);
  if (!lineArt()) {
    for (auto [ax, ay] : {std::pair{-6.0, -44.0}, std::pair{7.0, -36.0}, std::pair{-9.0, -32.0}}) {
      circle(cr, ax, ay, 2.2);
      flat(cr, pal::red, 0.85);
    }
  }
  cairo_restore(cr);
}

void drawPine(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  roundRect(cr, -3, -10, 6, 10, 1);
  shade(cr, pal::bark);
  for (int i = 0; i < 3; ++i) {
    // Each tier is wider and lower than the last and is painted over its base: the first spans y
    // -48 to -22, the second starts at -37, and the third reaches down to -6.
    double top = -48 + i * 11, base = -22 + i * 8, half = 12 + i * 3;
    cairo_move_to(cr, 0, top);
    cairo_line_to(cr, half, base);
    cairo_curve_to(cr, half / 2, base + 2, -half / 2, base + 2, -half, base);
    cairo_close_path(cr);
    shade(cr, pal::forest);
  }
  cairo_restore(cr);
}

void drawCloud(cairo_t* cr, double cx, double cy, double s, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  // The cloud is built opaque in a group and blended once, so the rim lines hidden under its fill
  // do not shine through. Line art skips the group, because clearing inside it would not reach
  // what lies behind the cloud.
  if (alpha < 1 && !lineArt()) cairo_push_group(cr);
  blob(cr, {{-16, 2, 10}, {0, -4, 14}, {15, 1, 11}, {6, 6, 9}, {-6, 6, 9}}, pal::white, 1.2);
  // Must be the same condition as for the push, or the group stack would be left unbalanced.
  if (alpha < 1 && !lineArt()) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
}

void drawSun(cairo_t* cr, double cx, double cy, double r, bool glow) {
  if (glow && !lineArt()) {
    // The glow fades from the sun's edge to nothing at 2.6 radii, the size of the circle filled
    // with it, so it has no visible border.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r, cx, cy, r * 2.6);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.93, 0.6, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.93, 0.6, 0);
    cairo_set_source(cr, g);
    circle(cr, cx, cy, r * 2.6);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  for (int i = 0; i < 10; ++i) {
    // Ten rays 36 degrees apart. Each runs from 1.2 to 1.65 radii, so for r = 10 it covers 12 to
    // 16.5 and leaves a gap of 2 to the disc.
    double a = i * M_PI / 5;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    roundRect(cr, r * 1.2, -r * 0.12, r * 0.45, r * 0.24, r * 0.12);
    shade(cr, pal::orange, 1);
    cairo_restore(cr);
  }
  circle(cr, cx, cy, r);
  shade(cr, pal::sun);
  // Only the eye spacing follows r; it equals the friends' 6.5 at a radius of about 20.
  face(cr, cx, cy - r * 0.1, false, r * 0.32);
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
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0.35 * M_PI, 1.65 * M_PI);
  // The outer arc runs round the left side, and this smaller circle, shifted right, is followed
  // backwards to close a crescent. For r = 10 its leftmost point lies 2.7 left of the centre, so
  // the moon is 7.3 thick there.
  cairo_arc_negative(cr, cx + r * 0.55, cy - r * 0.1, r * 0.82, 1.55 * M_PI, 0.45 * M_PI);
  cairo_close_path(cr);
  shade(cr, hex(0xfff1b0));
}

void drawFlower(cairo_t* cr, double x, double y, double s, Rgb petals) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, 1, -6, -1, -10, 0, -16);
  outline(cr, 1.6);
  std::vector<Disc> discs;
  for (int i = 0; i < 5; ++i) {
    // Five petals 72 degrees apart. Neighbouring centres are about 5.3 apart and the radius is
    // 3.6, so the discs overlap and blob() merges them into one flower.
    double a = i * 2 * M_PI / 5;
    discs.push_back({4.5 * std::cos(a), -17 + 4.5 * std::sin(a), 3.6});
  }
  blob(cr, discs, petals, 1.1);
  circle(cr, 0, -17, 2.6);
  shade(cr, pal::sun, 1);
  cairo_restore(cr);
}

void drawBird(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - 6 * s, cy - 2 * s);
  cairo_curve_to(cr, cx - 4 * s, cy - 5 * s, cx - 1 * s, cy - 4 * s, cx, cy);
  cairo_curve_to(cr, cx + 1 * s, cy - 4 * s, cx + 4 * s, cy - 5 * s, cx + 6 * s, cy - 2 * s);
  // The line grows with the bird but never gets thinner than 0.78, which is reached at s = 1;
  // smaller birds keep that width.
  outline(cr, 1.3 * std::max(0.6, s * 0.6));
}

void drawKite(cairo_t* cr, double cx, double cy, double s, double tail) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, 0, 8);
  // tail bends the string by moving the control points to opposite sides; a negative value swaps
  // them, and the two ends stay fixed.
  cairo_curve_to(cr, 8 * tail, 18, -8 * tail, 26, 2, 38);
  outline(cr, 1);
  for (double t : {0.35, 0.7}) {
    // The bows hang 35 and 70 percent of the way down, at y = 18.5 and 29. Each is two triangles
    // meeting at (bx, by), in one path so that they are shaded together.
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
  cairo_restore(cr);
}

void drawLighthouse(cairo_t* cr, double x, double y, double s, bool beam) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  // The beam comes first so that the tower and lamp room cover its tip. It widens to the left from
  // the lamp at y = -78 and fades out completely at x = -140.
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
    cairo_save(cr);
    cairo_move_to(cr, -14, 0);
    cairo_line_to(cr, -9, -68);
    cairo_line_to(cr, 9, -68);
    cairo_line_to(cr, 14, 0);
    cairo_close_path(cr);
    // The bands are 40 wide but the tower only 28 at the foot and 18 at the top, so the clip gives
    // them its slanted sides.
    cairo_clip(cr);
    for (double b : {-12.0, -38.0, -62.0}) {
      cairo_rectangle(cr, -20, b - 10, 40, 12);
      flat(cr, pal::red);
    }
    cairo_restore(cr);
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
  cairo_restore(cr);
}

void drawOwl(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  ellipse(cr, 0, -16, 13, 16);
  shade(cr, hex(0xa77a5a));
  ellipse(cr, 0, -12, 8, 10);
  shade(cr, hex(0xe9d2b4), 1);
  // Eye, pupil and ear tuft are mirrored by side; the owl does not use face(), so it has no cheeks
  // or smile.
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
  cairo_move_to(cr, -2, -18);
  cairo_line_to(cr, 2, -18);
  cairo_line_to(cr, 0, -14);
  cairo_close_path(cr);
  shade(cr, pal::orange, 0.8);
  cairo_restore(cr);
}

void drawBarn(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, -34, 0);
  cairo_line_to(cr, -34, -40);
  cairo_line_to(cr, -20, -58);
  cairo_line_to(cr, 20, -58);
  cairo_line_to(cr, 34, -40);
  cairo_line_to(cr, 34, 0);
  cairo_close_path(cr);
  shade(cr, pal::red);
  cairo_move_to(cr, -38, -38);
  cairo_line_to(cr, -21, -61);
  cairo_line_to(cr, 21, -61);
  cairo_line_to(cr, 38, -38);
  // The roof is this thick open stroke along the gable, not a filled shape; it covers the upper
  // edge of the walls.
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
  cairo_restore(cr);
}

void drawRainbow(cairo_t* cr, double cx, double cy, double r, double band, double alpha) {
  const Rgb bands[] = {pal::red, pal::orange, pal::sun, pal::leaf, pal::sky, pal::lilac};
  for (int i = 0; i < 6; ++i) {
    // Bands are laid from the outside in. With r = 60 and band = 5 the innermost edge is at 30; r
    // has to exceed six bands for the last one to remain a ring.
    double rr = r - i * band;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, rr, M_PI, 2 * M_PI);
    // Running back along the inner radius closes half a ring. Neighbouring bands share an edge
    // without overlapping, so translucent colours do not mix.
    cairo_arc_negative(cr, cx, cy, rr - band, 2 * M_PI, M_PI);
    cairo_close_path(cr);
    if (lineArt()) {
      outline(cr, 1.2);
    } else {
      flat(cr, bands[i], alpha);
    }
  }
}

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
  // There is no scaled frame here, so the line width is multiplied by s as well, as cairo's
  // scaling would do in the other painters.
  shade(cr, c, 1.1 * s);
  roundRect(cr, cx - 3.5 * s, cy - 10.5 * s, 7 * s, 2.5 * s, 1 * s);
  shade(cr, pal::ink, 0.6 * s);
  roundRect(cr, cx - 3.5 * s, cy + 8 * s, 7 * s, 2.5 * s, 1 * s);
  shade(cr, pal::ink, 0.6 * s);
}

void drawPaintPot(cairo_t* cr, double x, double y, double s, Rgb paint) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  roundRect(cr, -9, -16, 18, 16, 3);
  shade(cr, pal::stone);
  ellipse(cr, 0, -16, 9, 3.2);
  shade(cr, paint, 1.1);
  // The drip starts at y = -15, inside the paint's surface, which reaches down to -12.8, and has
  // no outline, so the two read as one spill.
  cairo_move_to(cr, -6, -15);
  cairo_curve_to(cr, -6, -10, -4, -9, -4, -7);
  cairo_curve_to(cr, -4, -5, -1, -5, -1, -8);
  cairo_line_to(cr, -1, -15);
  cairo_close_path(cr);
  flat(cr, paint);
  roundRect(cr, -6, -11, 12, 6, 2);
  flat(cr, pal::white, 0.6);
  cairo_restore(cr);
}

}  // namespace art
