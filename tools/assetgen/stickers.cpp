// The photo booth's stickers: hats, glasses, crowns, stars, speech bubbles and friends. Each is
// designed at its pad thumbnail's size (its row of content-src/booth/stickers.txt, which names
// its drawing here) and drawn to fit any size asked for.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "tables/stickers.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"
#include "tools/assetgen/painters.h"

namespace art {

namespace {

using assets::ManifestEntry;

// Main shapes hand this width to shade; smaller details such as jewels and pearls pass thinner
// values of their own, mostly 0.6 to 0.8.
constexpr double L = 1.1;  // sticker outline, in thumbnail units

// The design size of one sticker, built by paintSticker from its table row. The bubbles and
// moustaches fit themselves to it; the other drawings leave the parameter unnamed and use fixed
// coordinates, so changing their size in the table alters the scale and the centring but not the
// shapes.
struct Size {
  double w, h;
};

// A speech bubble filling the design box, its tail at the bottom left or right.
void bubble(cairo_t* cr, double w, double h, const std::string& words, Rgb face, bool tailLeft) {
  // The body takes 74% of the height and the tail the rest: with h = 30 the body is 22.2 high and
  // the tip of the tail comes down to 29.
  double bh = h * 0.74;
  roundRect(cr, 1, 1, w - 2, bh, bh * 0.45);
  double tx = tailLeft ? w * 0.25 : w * 0.7;
  // The tail starts at bh - 0.5, which is 1.5 units inside the body, as the body's lower edge is
  // at bh + 1. Both shapes are in one path when shade is called, and the overlap leaves no gap
  // between them.
  cairo_move_to(cr, tx - 4, bh - 0.5);
  // The tip leans outwards: with w = 40 a left tail starts around x = 10 and ends at 5, a right
  // one starts around 28 and ends at 34.
  cairo_line_to(cr, tx + (tailLeft ? -5 : 6), h - 1);
  cairo_line_to(cr, tx + 5, bh - 0.5);
  cairo_close_path(cr);
  shade(cr, face, L);
  // Paints the face once more, 0.6 units in from the body's edge and clipped to the body, to cover
  // the tail's base line and the upper ends of its sides. Without it a line would cross the bubble
  // above the tail. The body's own outline stays visible around the repainted part.
  roundRect(cr, 1, 1, w - 2, bh, bh * 0.45);
  cairo_clip(cr);
  roundRect(cr, 1.6, 1.6, w - 3.2, bh - 1.2, bh * 0.45);
  flat(cr, face);
  // Lifts the clip before the words are drawn; cairo_reset_clip also drops any clip that was set
  // earlier.
  cairo_reset_clip(cr);
  text(cr, words, w / 2, bh / 2 + 0.5, {bh * 0.5, pal::ink, true, 0.5, 0, pal::white, w - 8});
}

// A corner radius of half the height turns both ends into half circles, so a band should be at
// least as wide as it is high.
void hatBand(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
  roundRect(cr, x, y, w, h, h / 2);
  shade(cr, c, L);
}

// Painted from back to front: the string, the balloon over its top end, then the knot. The balloon
// ends at y = 22 where the string begins, and the knot spans 21 to 23, so it hides the join.
void balloon(cairo_t* cr, Size) {
  cairo_move_to(cr, 9, 22);
  cairo_curve_to(cr, 6, 26, 12, 29, 9, 33);
  outline(cr, 0.7);
  ellipse(cr, 9, 11.5, 8, 10.5);
  shade(cr, pal::red, L);
  cairo_move_to(cr, 7.5, 23);
  cairo_line_to(cr, 10.5, 23);
  cairo_line_to(cr, 9, 21);
  cairo_close_path(cr);
  shade(cr, pal::red, 0.7);
  ellipse(cr, 6, 7, 2, 3.5);
  flat(cr, pal::white, 0.6);
}

void smilingStar(cairo_t* cr, Size) {
  star(cr, 17, 18, 16, 7.2);
  shade(cr, pal::gold, L);
  circle(cr, 13.5, 18, 1.1);
  dark(cr);
  circle(cr, 20.5, 18, 1.1);
  dark(cr);
  // Angles grow clockwise here because y points down, so the arc from 0.2 pi to 0.8 pi passes
  // through the lowest point and makes a smile: its corners lie near y = 21.5 and its middle at
  // 22.6. The path must be empty first, or cairo_arc would draw a line from the current point.
  cairo_arc(cr, 17, 20, 2.6, 0.2 * M_PI, 0.8 * M_PI);
  outline(cr, 0.8);
}

// The order of painting does the stacking. The two lower scoops reach y = 18.5 and so hide the
// straight top of the cone at 15; the third scoop then covers the place where they meet, and the
// cherry goes on last.
void iceCream(cairo_t* cr, Size) {
  cairo_move_to(cr, 4, 15);
  cairo_line_to(cr, 18, 15);
  cairo_line_to(cr, 11, 31);
  cairo_close_path(cr);
  shade(cr, pal::wood, L);
  circle(cr, 7.5, 13, 5.5);
  shade(cr, pal::rose, L);
  circle(cr, 14.5, 13, 5.5);
  shade(cr, hex(0xfff3c4), L);
  circle(cr, 11, 7, 5.5);
  shade(cr, hex(0x9b6a4a), L);
  circle(cr, 12, 2.5, 2);
  shade(cr, pal::red, 0.8);
}

void crown(cairo_t* cr, Size) {
  cairo_move_to(cr, 3, 28);
  cairo_line_to(cr, 2, 8);
  cairo_line_to(cr, 10, 16);
  cairo_line_to(cr, 17, 3);
  cairo_line_to(cr, 24, 16);
  cairo_line_to(cr, 32, 8);
  cairo_line_to(cr, 31, 28);
  cairo_close_path(cr);
  shade(cr, pal::gold, L);
  hatBand(cr, 3, 23, 28, 6, darken(pal::gold, 0.1));
  // The jewels sit at y = 26, the middle of the band that runs from 23 to 29; move the two
  // together.
  for (auto [x, c] : {std::pair{9.0, pal::red}, std::pair{17.0, pal::blue}, std::pair{25.0, pal::leaf}}) {
    circle(cr, x, 26, 2);
    shade(cr, c, 0.6);
  }
  for (double x : {2.0, 17.0, 32.0}) {
    // Pearls for the three points of the outline: (2, 8), (17, 3) and (32, 8). Comparing a double
    // with 17 is exact here, as x comes unchanged from the list.
    circle(cr, x, x == 17 ? 3 : 8, 2);
    shade(cr, pal::white, 0.6);
  }
}

void sunglasses(cairo_t* cr, Size) {
  // The bridge is drawn before the lenses, which cover its ends: it runs from x = 19 to 26, while
  // the lenses end at 19.5 and begin at 25.5.
  cairo_move_to(cr, 19, 7);
  cairo_curve_to(cr, 21, 5, 24, 5, 26, 7);
  outline(cr, 2);
  roundRect(cr, 1.5, 4, 18, 13, 5);
  shade(cr, pal::navy, L);
  roundRect(cr, 25.5, 4, 18, 13, 5);
  shade(cr, pal::navy, L);
  // One glint for each lens, 24 units apart like the lenses themselves.
  for (double x : {5.0, 29.0}) {
    cairo_move_to(cr, x, 12);
    cairo_line_to(cr, x + 6, 6);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, pal::white, 0.6);
    cairo_stroke(cr);
  }
}

// Both wings are closed shapes in one path that meet at (19.5, 13), so a single shade call colours
// them. The knot is painted afterwards because it has to cover that meeting point.
void bowTie(cairo_t* cr, Size) {
  cairo_move_to(cr, 19.5, 13);
  cairo_line_to(cr, 2, 2);
  cairo_curve_to(cr, 0, 10, 0, 16, 2, 24);
  cairo_close_path(cr);
  cairo_move_to(cr, 19.5, 13);
  cairo_line_to(cr, 37, 2);
  cairo_curve_to(cr, 39, 10, 39, 16, 37, 24);
  cairo_close_path(cr);
  shade(cr, pal::teal, L);
  for (auto [x, y] : {std::pair{7.0, 9.0}, std::pair{9.0, 17.0}, std::pair{31.0, 9.0}, std::pair{29.0, 17.0}}) {
    circle(cr, x, y, 1.6);
    flat(cr, pal::white, 0.9);
  }
  roundRect(cr, 15.5, 8, 8, 10, 3);
  shade(cr, darken(pal::teal, 0.15), L);
}

void redHeart(cairo_t* cr, Size) {
  heart(cr, 14.5, 17, 27);
  shade(cr, pal::red, L);
  ellipse(cr, 8, 9, 2.5, 3.5);
  flat(cr, pal::white, 0.6);
}

// Both moustaches share one outline, stretched to the design size; top is how high the
// middle arches.
void moustacheShape(cairo_t* cr, Size d, double top, Rgb colour) {
  {
    // Only the path is built under the stretch from the 34 x 15 frame to the design size. Cairo
    // keeps the points already laid down when the transformation is put back, so shade runs
    // outside this block and the outline keeps an even width. Stretched to twice the width with
    // the scale still on, its upright parts would come out twice as thick as its level ones.
    Placed fitted(cr, 0, 0, d.w / 34, d.h / 15);
    // A smaller top is higher, as y points down: 3 puts the middle at y = 5 and 1 puts it at 3,
    // while the tips stay at y = 4. The curves mirror each other about x = 17 (4 and 30, 1 and 33,
    // 12 and 22), so a change to one half needs its counterpart in the other.
    cairo_move_to(cr, 17, top + 2);
    cairo_curve_to(cr, 12, top - 1, 6, top, 4, 6);
    cairo_curve_to(cr, 2, 9, 0, 7, 1, 4);
    cairo_curve_to(cr, -1, 12, 10, 14, 17, 9);
    cairo_curve_to(cr, 24, 14, 35, 12, 33, 4);
    cairo_curve_to(cr, 34, 7, 32, 9, 30, 6);
    cairo_curve_to(cr, 28, top, 22, top - 1, 17, top + 2);
    cairo_close_path(cr);
  }
  shade(cr, colour, L);
}

void moustache(cairo_t* cr, Size d) { moustacheShape(cr, d, 3, hex(0x6b4430)); }

void curlyMoustache(cairo_t* cr, Size d) { moustacheShape(cr, d, 1, hex(0x3b2a2a)); }

void catEars(cairo_t* cr, Size) {
  cairo_move_to(cr, 3, 29);
  cairo_curve_to(cr, 5, 12, 29, 12, 31, 29);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  rimmedStroke(cr, pal::plum, 2.5, 4.5);
  for (int side = -1; side <= 1; side += 2) {
    // The ears are centred on x = 8 and x = 26. Multiplying by side pushes each tip away from the
    // middle, to 5 and 29, and the pink inner tips to 6 and 28, so one set of numbers serves both
    // ears.
    double cx = 17 + side * 9;
    cairo_move_to(cr, cx - 6, 17);
    cairo_line_to(cr, cx + side * 3, 2);
    cairo_line_to(cr, cx + 6, 17);
    cairo_close_path(cr);
    shade(cr, hex(0x6e6470), L);
    cairo_move_to(cr, cx - 3, 15);
    cairo_line_to(cr, cx + side * 2, 6);
    cairo_line_to(cr, cx + 3, 15);
    cairo_close_path(cr);
    flat(cr, pal::rose);
  }
}

void flower(cairo_t* cr, Size) {
  drawFlower(cr, 17, 36.5, 1.35, pal::rose);
}

void sunshine(cairo_t* cr, Size) {
  drawSun(cr, 17, 17, 9, false);
}

void helloBubble(cairo_t* cr, Size d) {
  bubble(cr, d.w, d.h, "Hello!", pal::white, true);
}

void partyHat(cairo_t* cr, Size) {
  cairo_move_to(cr, 2, 32);
  cairo_line_to(cr, 9.5, 5);
  cairo_line_to(cr, 17, 32);
  cairo_close_path(cr);
  shade(cr, pal::lilac, L);
  // Each stripe spans the hat at its own height: the sides widen by 7.5 units over the 27 from tip
  // to brim, about 0.28 a unit. At y = 14 that is 2.5 units either way, at y = 22 nearly 4.8. The
  // right end lies 2 lower, which gives the slant.
  for (double y : {14.0, 22.0}) {
    cairo_move_to(cr, 9.5 - (y - 5) * 0.28, y);
    cairo_line_to(cr, 9.5 + (y - 5) * 0.28, y + 2);
    cairo_set_line_width(cr, 2.2);
    setColour(cr, pal::sun);
    cairo_stroke(cr);
  }
  circle(cr, 9.5, 4, 3.3);
  shade(cr, pal::coral, L);
}

void smilingCloud(cairo_t* cr, Size) {
  // The face is placed by hand around the cloud's centre, with eyes 4.5 units either side of x =
  // 22.5, so it has to be moved along with the cloud.
  drawCloud(cr, 22.5, 17, 0.82);
  circle(cr, 18, 17, 1.1);
  dark(cr);
  circle(cr, 27, 17, 1.1);
  dark(cr);
  cairo_arc(cr, 22.5, 19, 2.8, 0.2 * M_PI, 0.8 * M_PI);
  outline(cr, 0.8);
}

void lollipop(cairo_t* cr, Size) {
  roundRect(cr, 8.3, 17, 2.4, 16, 1.2);
  shade(cr, pal::white, 0.8);
  circle(cr, 9.5, 9.5, 8.5);
  shade(cr, pal::rose, L);
  // With an empty path the first cairo_line_to only sets the starting point, so the spiral begins
  // at the centre with no stray line.
  cairo_new_path(cr);
  // Two and a half turns in steps of 0.2 radians. The radius grows by half the angle, up to 7.8 at
  // the last step, and so the middle of the line stays inside the sweet's 8.5.
  for (double a = 0; a < 5 * M_PI; a += 0.2) {
    double r = a * 0.5;
    cairo_line_to(cr, 9.5 + r * std::cos(a), 9.5 + r * std::sin(a));
  }
  cairo_set_line_width(cr, 1.6);
  setColour(cr, pal::white, 0.9);
  cairo_stroke(cr);
}

void feather(cairo_t* cr, Size) {
  cairo_move_to(cr, 7, 27);
  cairo_curve_to(cr, 1, 18, 2, 6, 9, 1);
  cairo_curve_to(cr, 14, 8, 13, 20, 7, 27);
  cairo_close_path(cr);
  shade(cr, pal::teal, L);
  cairo_move_to(cr, 7, 27);
  cairo_curve_to(cr, 7, 18, 8, 10, 9, 3);
  outline(cr, 0.7);
}

void doughnut(cairo_t* cr, Size) {
  circle(cr, 16, 16, 14.5);
  shade(cr, pal::wood, L);
  cairo_new_path(cr);
  // The wavy edge of the icing: a point every 15 degrees, at radius 12 for even i and 13.5 for
  // odd. Point 24 falls on point 0, both at 12, so the wave closes without a jump.
  for (int i = 0; i <= 24; ++i) {
    double a = i * M_PI / 12, r = 12 + (i % 2) * 1.5;
    cairo_line_to(cr, 16 + r * std::cos(a), 16 + r * std::sin(a));
  }
  cairo_close_path(cr);
  shade(cr, pal::rose, 0.8);
  // Ten steps of 0.63 radians make 6.3, about one full turn. The radius cycles through 8.5, 9.5
  // and 10.5, which keeps the sprinkles between the hole at 4.5 and the icing's edge at 12.
  for (int i = 0; i < 10; ++i) {
    double a = i * 0.63, r = 8.5 + (i % 3);
    roundRect(cr, 16 + r * std::cos(a) - 1, 16 + r * std::sin(a) - 0.5, 2.2, 1, 0.5);
    flat(cr, i % 2 ? pal::sun : pal::blue);
  }
  circle(cr, 16, 16, 4.5);
  shade(cr, pal::wood, L);
  // Outside line art the middle is cut out to full transparency, at 3.9 so that a thin ring of the
  // dough around it remains. CLEAR erases whatever is on the surface there, not just the doughnut.
  // The saved state puts the normal operator back at the end of the block; without that, later
  // drawing would erase too.
  if (!lineArt()) {
    SavedState saved(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, 16, 16, 3.9);
    cairo_fill(cr);
  }
}

void topHat(cairo_t* cr, Size) {
  // The brim goes first, as the body of the hat ends at the brim's centre line, y = 28, and has to
  // hide its back half.
  ellipse(cr, 11, 28, 10.5, 4);
  shade(cr, pal::navy, L);
  roundRect(cr, 4, 2, 14, 26, 2);
  shade(cr, pal::navy, L);
  hatBand(cr, 4, 19, 14, 4, pal::red);
}

void wowBubble(cairo_t* cr, Size d) {
  bubble(cr, d.w, d.h, "Wow!", hex(0xfff3b0), false);
}

void wand(cairo_t* cr, Size) {
  cairo_move_to(cr, 6.5, 33);
  cairo_line_to(cr, 6.5, 12);
  rimmedStroke(cr, pal::plum, 1.8, 3.6);
  star(cr, 6.5, 7, 6.2, 2.8);
  shade(cr, pal::gold, L);
}

void butterfly(cairo_t* cr, Size) {
  // The wings mirror each other about x = 18. Their inner edges stop 1 unit from that line, and
  // the body, 2 units to each side and painted afterwards, covers the gap.
  for (int side = -1; side <= 1; side += 2) {
    ellipse(cr, 18 + side * 9, 8, 8, 7);
    shade(cr, pal::lilac, L);
    ellipse(cr, 18 + side * 7, 17.5, 6, 5.5);
    shade(cr, pal::rose, L);
    circle(cr, 18 + side * 9, 8, 2.4);
    flat(cr, pal::white, 0.8);
  }
  ellipse(cr, 18, 13, 2, 9);
  shade(cr, pal::ink, 0.8);
  cairo_move_to(cr, 17, 5);
  cairo_line_to(cr, 14, 1);
  cairo_move_to(cr, 19, 5);
  cairo_line_to(cr, 22, 1);
  outline(cr, 0.7);
}

void cupcake(cairo_t* cr, Size) {
  cairo_move_to(cr, 6, 19);
  cairo_line_to(cr, 27, 19);
  cairo_line_to(cr, 24, 32);
  cairo_line_to(cr, 9, 32);
  cairo_close_path(cr);
  shade(cr, pal::teal, L);
  for (double x : {12.0, 16.5, 21.0}) {
    cairo_move_to(cr, x, 20);
    cairo_line_to(cr, x - 0.5, 31);
  }
  outline(cr, 0.6);
  // The three blobs of icing share one path and one shade call, unlike the ice cream's scoops.
  // They come after the paper case because they overlap its top edge.
  circle(cr, 10, 16, 6);
  circle(cr, 23, 16, 6);
  circle(cr, 16.5, 11, 7);
  shade(cr, pal::cream, L);
  circle(cr, 16.5, 4, 3);
  shade(cr, pal::red, L);
}

void rainbowWithClouds(cairo_t* cr, Size) {
  drawRainbow(cr, 21, 26, 20, 3);
  drawCloud(cr, 7, 25, 0.38);
  drawCloud(cr, 35, 25, 0.38);
}

void medal(cairo_t* cr, Size) {
  // The ribbon is painted first: its point at y = 15 disappears behind the disc, which starts at
  // 10.5.
  cairo_move_to(cr, 9, 1);
  cairo_line_to(cr, 16.5, 15);
  cairo_line_to(cr, 24, 1);
  cairo_line_to(cr, 19, 1);
  cairo_line_to(cr, 16.5, 6);
  cairo_line_to(cr, 14, 1);
  cairo_close_path(cr);
  shade(cr, pal::blue, L);
  circle(cr, 16.5, 21, 10.5);
  shade(cr, pal::gold, L);
  star(cr, 16.5, 21.5, 6, 2.7);
  shade(cr, lighten(pal::gold, 0.4), 0.7);
}

void musicNotes(cairo_t* cr, Size) {
  for (auto [x, y] : {std::pair{8.0, 27.0}, std::pair{24.0, 23.0}}) {
    ellipse(cr, x, y, 5, 3.8);
    shade(cr, pal::plum, L);
    roundRect(cr, x + 3.4, y - 20, 2, 20, 1);
    shade(cr, pal::plum, 0.7);
  }
  // The beam joins the middles of the two stems, at x + 4.4, and starts at their tops, at y - 20:
  // (12.4, 7) and (28.4, 3) for the notes at (8, 27) and (24, 23). It does not follow the list
  // above, so moving a note means moving its end of the beam.
  cairo_move_to(cr, 12.4, 7);
  cairo_line_to(cr, 28.4, 3);
  cairo_line_to(cr, 28.4, 7);
  cairo_line_to(cr, 12.4, 11);
  cairo_close_path(cr);
  shade(cr, pal::plum, L);
}

void cowboyHat(cairo_t* cr, Size) {
  cairo_move_to(cr, 1, 22);
  cairo_curve_to(cr, 8, 32, 32, 32, 39, 22);
  cairo_curve_to(cr, 32, 25, 8, 25, 1, 22);
  cairo_close_path(cr);
  shade(cr, pal::wood, L);
  cairo_move_to(cr, 9, 24);
  cairo_curve_to(cr, 8, 10, 10, 3, 15, 4);
  cairo_curve_to(cr, 18, 5, 22, 7, 25, 4);
  cairo_curve_to(cr, 30, 3, 32, 10, 31, 24);
  cairo_close_path(cr);
  shade(cr, pal::wood, L);
  hatBand(cr, 9, 18, 22, 4, pal::red);
}

void heartGlasses(cairo_t* cr, Size) {
  cairo_move_to(cr, 17, 11);
  cairo_curve_to(cr, 19, 8, 21, 8, 23, 11);
  outline(cr, 2);
  heart(cr, 10, 15, 19);
  shade(cr, pal::rose, L);
  heart(cr, 30, 15, 19);
  shade(cr, pal::rose, L);
  // The glints are 20 units apart, the same as the hearts.
  for (double x : {6.0, 26.0}) {
    ellipse(cr, x, 11, 1.6, 2.4);
    flat(cr, pal::white, 0.7);
  }
}

void pirateHat(cairo_t* cr, Size) {
  cairo_move_to(cr, 2, 22);
  cairo_curve_to(cr, 8, 4, 34, 4, 40, 22);
  cairo_curve_to(cr, 28, 18, 14, 18, 2, 22);
  cairo_close_path(cr);
  shade(cr, hex(0x2e2a3a), L);
  circle(cr, 21, 12, 4.2);
  shade(cr, pal::white, 0.8);
  circle(cr, 19.6, 11.5, 0.9);
  dark(cr);
  circle(cr, 22.4, 11.5, 0.9);
  dark(cr);
  // Gold trim that follows the hat's lower edge, about 0.6 units above it in the middle.
  cairo_move_to(cr, 4, 21);
  cairo_curve_to(cr, 14, 17.5, 28, 17.5, 38, 21);
  cairo_set_line_width(cr, 1.2);
  setColour(cr, pal::gold);
  cairo_stroke(cr);
}

void moonAndStars(cairo_t* cr, Size) {
  drawMoon(cr, 15, 17, 13, false);
  star(cr, 27, 7, 4, 1.8);
  shade(cr, pal::gold, 0.8);
  star(cr, 28, 24, 2.6, 1.2);
  shade(cr, pal::gold, 0.7);
}

void airship(cairo_t* cr, Size) {
  drawAirship(cr, 15, 20, 0.32, false, false);
}

// One ear on a headband, tilted outwards; the left and right ears are separate stickers.
void bunnyEar(cairo_t* cr, double tilt) {
  // Puts the origin at the foot of the ear, so the tilt turns it about its foot and the ear is
  // drawn upwards in negative y. A tilt of 0.06 radians, about 3.4 degrees, moves the tip some 2
  // units sideways, to the right when positive.
  Placed ear(cr, 6.5, 33, 1, 1, tilt);
  ellipse(cr, 0, -16.5, 4.6, 16);
  shade(cr, hex(0xf4eef2), L);
  ellipse(cr, 0, -15.5, 2.3, 11.5);
  flat(cr, pal::rose);
}

void leftBunnyEar(cairo_t* cr, Size) { bunnyEar(cr, -0.06); }

void rightBunnyEar(cairo_t* cr, Size) { bunnyEar(cr, 0.06); }

void yayBubble(cairo_t* cr, Size d) {
  bubble(cr, d.w, d.h, "Yay!", hex(0xdff5d2), true);
}

void tiara(cairo_t* cr, Size) {
  cairo_move_to(cr, 2, 30);
  cairo_curve_to(cr, 4, 16, 10, 12, 17, 4);
  cairo_curve_to(cr, 24, 12, 30, 16, 32, 30);
  cairo_curve_to(cr, 22, 25, 12, 25, 2, 30);
  cairo_close_path(cr);
  shade(cr, hex(0xd9d4ee), L);
  heart(cr, 17, 17, 9);
  shade(cr, pal::rose, 0.8);
  for (double x : {7.0, 27.0}) {
    circle(cr, x, 24, 1.8);
    shade(cr, pal::sky, 0.6);
  }
  circle(cr, 17, 4, 2.2);
  shade(cr, pal::white, 0.7);
}
// A sticker's drawing, in its design frame: (0, 0) to the design size.
using Draw = void (*)(cairo_t* cr, Size design);

// The drawings by the names the sticker table gives them.
const std::map<std::string_view, Draw> kDrawings = {
    {"balloon", balloon},
    {"smilingStar", smilingStar},
    {"iceCream", iceCream},
    {"crown", crown},
    {"sunglasses", sunglasses},
    {"bowTie", bowTie},
    {"redHeart", redHeart},
    {"moustache", moustache},
    {"catEars", catEars},
    {"flower", flower},
    {"sunshine", sunshine},
    {"helloBubble", helloBubble},
    {"partyHat", partyHat},
    {"smilingCloud", smilingCloud},
    {"lollipop", lollipop},
    {"feather", feather},
    {"doughnut", doughnut},
    {"topHat", topHat},
    {"wowBubble", wowBubble},
    {"wand", wand},
    {"curlyMoustache", curlyMoustache},
    {"butterfly", butterfly},
    {"cupcake", cupcake},
    {"rainbowWithClouds", rainbowWithClouds},
    {"medal", medal},
    {"musicNotes", musicNotes},
    {"cowboyHat", cowboyHat},
    {"heartGlasses", heartGlasses},
    {"pirateHat", pirateHat},
    {"moonAndStars", moonAndStars},
    {"airship", airship},
    {"leftBunnyEar", leftBunnyEar},
    {"rightBunnyEar", rightBunnyEar},
    {"yayBubble", yayBubble},
    {"tiara", tiara},
};


// Draws any sticker: the entry's first argument picks a table row, the row names the drawing and
// gives its design size, and the drawing runs under a transformation that fits that size into the
// entry's. The move and scale stay on the context afterwards, so whoever draws more must save and
// restore around this call.
void paintSticker(cairo_t* cr, const ManifestEntry& e) {
  // Rows count from 1 but the array from 0. The clamp keeps n - 1 a valid index: 0 gives row 1,
  // and a number past the end gives the last row.
  const int n = std::clamp(static_cast<int>(e.number(0, 1)), 1, tables::kStickerCount);
  const tables::StickerRow& sticker = tables::kStickerRows[n - 1];
  const auto drawing = kDrawings.find(sticker.drawing);
  if (drawing == kDrawings.end()) return;  // refused before any drawing: see tableDrawingProblems
  Size d{sticker.width, sticker.height};
  // The smaller ratio keeps the proportions and fits both ways, and the room left over is shared
  // equally. A 40 x 30 design in an 80 x 90 image gets s = 2, is drawn at 80 x 60 and starts 15
  // down. The move must come before the scale, or those 15 units would be doubled too. Both design
  // sizes must be above zero.
  double s = std::min(e.width / d.w, e.height / d.h);
  cairo_translate(cr, (e.width - d.w * s) / 2, (e.height - d.h * s) / 2);
  cairo_scale(cr, s, s);
  drawing->second(cr, d);
}

}  // namespace

// One painter serves every sticker, so a new one needs a table row and an entry in kDrawings but
// nothing here. The array is static because the span only points at it.
std::span<const NamedPainter> stickerPainters() {
  static const NamedPainter painters[] = {
      {"sticker", paintSticker},
  };
  return painters;
}

// The names come out in alphabetical order, the order of the map. The views point at string
// literals and stay valid for the whole run.
std::vector<std::string_view> stickerDrawingNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, draw] : kDrawings) names.push_back(name);
  return names;
}

}  // namespace art
