/*
 * Composes landscapes and story scenes in a fixed 570 x 360 frame, which cover() scales and
 * centres on the size asked for. Each public function saves the cairo state, calls cover() and
 * then paints from back to front, since later shapes hide earlier ones. A Land value chooses the
 * sky, hills and extras that land() paints, and the figures go on top at fixed frame coordinates.
 * Story pages pass their figures through page(), which lifts them clear of the control bar, while
 * the other pictures draw straight onto the landscape. Nothing is random, so the same arguments
 * give the same picture.
 */
#include "tools/assetgen/scenes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"

namespace art {

namespace {

// The frame in which the coordinates below are written. Changing either value means placing the
// figures, hills and furniture again, because their positions are plain numbers and not fractions
// of the frame.
constexpr double kW = 570, kH = 360;

enum class Sky { Day, Morning, Sunset, Night };

// Scenes name only the fields that differ from these defaults. Designated initialisers must follow
// the order of declaration, so a field that is moved here breaks the scenes that name it together
// with its neighbours.
struct Land {
  Sky sky = Sky::Day;
  bool village = true;
  bool windmill = true;
  // Open water in the foreground. It replaces the near hills, so hills() ignores village, windmill
  // and lake when this is set.
  bool sea = false;
  bool lake = false;
  bool rainbow = false;
  bool sunOrMoon = true;
  int clouds = 3;
  double villageX = 0;  // shifts the village along the hill
  bool seaBehind = false;  // the sea on the horizon, behind the hills
};

// Scales the canonical frame to cover w x h, centred.
void cover(cairo_t* cr, double w, double h) {
  // The larger ratio wins, so the frame fills the target and its surplus hangs over two opposite
  // edges. For 570 x 720 the ratios are 1 and 2, so s is 2, the frame becomes 1140 wide and starts
  // at x = -285, and only frame x from 142.5 to 427.5 shows. No clip is set here, so a target
  // smaller than its surface needs one from the caller.
  double s = std::max(w / kW, h / kH);
  cairo_translate(cr, (w - kW * s) / 2, (h - kH * s) / 2);
  cairo_scale(cr, s, s);
}

// The gradient runs from y to y + h whatever the width, so a rectangle that reaches below the
// frame shows only the first part of its colour range.
void gradientRect(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  // The context took its own reference in cairo_set_source, so only the local one is released
  // here.
  cairo_pattern_destroy(g);
}

bool night(const Land& l) { return l.sky == Sky::Night; }

// Keeps the land in step with the hour: night and sunset mix in a colour, while day and morning
// leave it as it is. Only colours passed through here change, so a figure drawn after the land
// keeps its own colours at night.
Rgb tint(const Land& l, Rgb c) {
  switch (l.sky) {
    case Sky::Night: return mix(c, pal::navy, 0.55);
    case Sky::Sunset: return mix(c, hex(0xf29a7a), 0.18);
    default: return c;
  }
}

// Builds a closed shape from a sine crest down to below the frame and leaves it as the current
// path, for the caller to shade. The period divides x in radians, so a full swell is 2 pi times as
// long: 90 gives about 565 units, nearly the frame's width. The 10 units of overhang keep the side
// and bottom edges out of view.
void wave(cairo_t* cr, double baseY, double amp, double period, double phase) {
  cairo_move_to(cr, -10, kH + 10);
  for (double x = -10; x <= kW + 10; x += 6) cairo_line_to(cr, x, baseY + amp * std::sin(x / period + phase));
  cairo_line_to(cr, kW + 10, kH + 10);
  cairo_close_path(cr);
}

void sky(cairo_t* cr, const Land& l) {
  switch (l.sky) {
    case Sky::Day: gradientRect(cr, 0, 0, kW, kH, hex(0x86cdf0), hex(0xeaf8fc)); break;
    case Sky::Morning: gradientRect(cr, 0, 0, kW, kH, hex(0xa7dcf3), hex(0xfff0d2)); break;
    case Sky::Sunset: gradientRect(cr, 0, 0, kW, kH, hex(0x9c86d6), hex(0xffc98e)); break;
    case Sky::Night: gradientRect(cr, 0, 0, kW, kH, hex(0x1d2457), hex(0x4d5596)); break;
  }
  if (night(l)) {
    for (int i = 0; i < 60; ++i) {
      // Multiples wrapped with fmod scatter the stars without a random generator. Star 7 lands at
      // x = 681.17 - 570 = 111.17 and y = 376.39 - 220 = 156.39. Keeping y below 220 leaves the
      // stars in the upper sky, and hills() covers the lowest ones.
      double x = std::fmod(i * 97.31, kW), y = std::fmod(i * 53.77, 220.0);
      double r = 0.6 + std::fmod(i * 0.37, 1.2);
      // One star in seven is a larger pointed one, and the rest are plain dots.
      if (i % 7 == 0) {
        star(cr, x, y, r * 3, r * 1.2);
        flat(cr, hex(0xfff3b0));
      } else {
        circle(cr, x, y, r);
        flat(cr, pal::white, 0.8);
      }
    }
  }
  if (l.sunOrMoon) {
    if (night(l))
      drawMoon(cr, 470, 60, 22);
    else if (l.sky == Sky::Sunset)
      drawSun(cr, 430, 168, 26);
    else
      drawSun(cr, 500, 58, 20);
  }
  if (l.rainbow) drawRainbow(cr, 300, 250, 200, 11, 0.75);
  for (int i = 0; i < l.clouds; ++i) {
    // The remainders stagger the row: the first three clouds come at (60, 50), (270, 80) and (400,
    // 110), shrinking from 1.2 to 1.05 to 0.9 as they get lower.
    double x = 60 + i * 170 + (i % 2) * 40, y = 50 + (i % 3) * 30;
    drawCloud(cr, x, y, 1.2 - 0.15 * (i % 3), night(l) ? 0.35 : 1);
  }
}

// Paints from the horizon to the foreground, each layer hiding the foot of the one behind it.
// Moving a step changes what covers what.
void hills(cairo_t* cr, const Land& l) {
  if (l.seaBehind) {
    // The strip ends at y = 264, below the lowest point of the next hill's crest (242 + 12 = 254),
    // so no sky shows between the water and the land.
    gradientRect(cr, -10, 204, kW + 20, 60, tint(l, hex(0x8fd3e8)), tint(l, hex(0x5aaed6)));
  } else {
    wave(cr, 215, 10, 60, 0.5);
    shade(cr, tint(l, hex(0xcfeab3)), 0);
  }
  if (l.sea) {
    // The height is the whole frame's, so the rectangle and its gradient end at y = 592. Only
    // about a third of the colour range falls inside the picture, and the water darkens gently
    // towards the bottom edge.
    gradientRect(cr, -10, 232, kW + 20, kH, tint(l, hex(0x7fc8e0)), tint(l, hex(0x3f8fc0)));
    for (int i = 0; i < 14; ++i) {
      double x = 20 + i * 40, y = 250 + (i % 4) * 22;
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + 5, y - 4, x + 10, y - 4, x + 15, y);
      cairo_set_line_width(cr, 1.5);
      setColour(cr, pal::white, 0.7);
      cairo_stroke(cr);
    }
    // With the sea in front there is no ground for the village, lake, grass or flowers, so they
    // are left out.
    return;
  }
  wave(cr, 242, 12, 75, 2.1);
  shade(cr, tint(l, pal::hill), 0);
  if (l.village) {
    const Rgb walls[] = {pal::cream, hex(0xffd9c9), hex(0xd8ecff), hex(0xfff0b3), hex(0xe6dcff)};
    const Rgb roofs[] = {pal::red, hex(0xd94b44), pal::coral, hex(0xe86a4f), pal::red};
    for (int i = 0; i < 6; ++i) {
      double x = 40 + l.villageX + i * 62 + (i % 2) * 12;
      // Repeats the sine of the hill drawn just above, 6 units lower, so each house stands
      // slightly sunk into the slope. At x = 40 the crest is at about 247.8 and the house at
      // 253.8. The 12, 75 and 2.1 must change together with that wave() call.
      double y = 244 + 12 * std::sin(x / 75 + 2.1) + 4;
      // The windmill takes the fourth place in the row. Without it that place gets a house, so the
      // village has no gap.
      if (l.windmill && i == 3) {
        drawWindmill(cr, x + 8, y, 0.62, 0.4);
        continue;
      }
      // Shifting the roof index by two pairs the colours differently from the walls: the first
      // house is cream with a coral roof.
      drawHouse(cr, x, y, 0.62 - (i % 2) * 0.06, tint(l, walls[i % 5]), tint(l, roofs[(i + 2) % 5]), night(l));
    }
    for (int i = 0; i < 5; ++i) drawTree(cr, 10 + l.villageX + i * 120, 250 + (i % 2) * 4, 0.55, tint(l, pal::leaf));
  }
  if (l.lake) {
    ellipse(cr, 170, 300, 150, 26);
    // The gradient spans exactly the ellipse's height, 300 - 26 to 300 + 26, so moving the lake
    // means changing these two values as well.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 274, 0, 326);
    Rgb a = tint(l, hex(0x9fdcf0)), b = tint(l, hex(0x59aee0));
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    // The path is kept so that outline() can trace the same ellipse.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    outline(cr, 1.2);
  }
  // The near grass comes after the lake and hides its lower part, which turns the ellipse into a
  // shore.
  wave(cr, 305, 6, 90, 4.0);
  shade(cr, tint(l, pal::grass), 0);
  if (!night(l)) {
    const Rgb petals[] = {pal::rose, pal::sun, pal::white, pal::lilac};
    for (int i = 0; i < 16; ++i) {
      // Flowers stand 36 units apart with up to 14 units of shift to the right, at heights from
      // 320 to just under 350, so the row looks scattered but comes out the same each time.
      double x = 12 + i * 36 + std::fmod(i * 13.7, 14.0), y = 320 + std::fmod(i * 7.3, 30.0);
      drawFlower(cr, x, y, 0.55, petals[i % 4]);
    }
  }
}

// The sky comes first because it fills the whole frame. Whatever it places low, such as stars near
// y = 220, is then covered by the hills.
void land(cairo_t* cr, const Land& l) {
  sky(cr, l);
  hills(cr, l);
}

// Hangs a string between two points with flags below it. It expects x1 to lie to the right of x0:
// a span under 44 units gives n below 2 and draws the string alone. Both control points are
// lowered by sag, but the string dips only three quarters of that: from y = 40 with a sag of 40,
// its middle is at 70.
void bunting(cairo_t* cr, double x0, double y0, double x1, double y1, double sag) {
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, (x0 + x1) / 2, y0 + sag, (x0 + x1) / 2, y1 + sag, x1, y1);
  outline(cr, 1);
  const Rgb flags[] = {pal::coral, pal::sun, pal::teal, pal::lilac, pal::leaf};
  // About one flag for every 22 units, rounded down. The span from -10 to 580 gives n = 26, and
  // since both ends are left out, 25 flags.
  int n = static_cast<int>((x1 - x0) / 22);
  for (int i = 1; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    double x = x0 + (x1 - x0) * t;
    // The string's own cubic in y, evaluated at t, so the flags follow its dip. A change to the
    // control points above must be repeated here.
    double y = (1 - t) * (1 - t) * (1 - t) * y0 + 3 * (1 - t) * (1 - t) * t * (y0 + sag) +
               3 * (1 - t) * t * t * (y1 + sag) + t * t * t * y1;
    cairo_move_to(cr, x - 6, y);
    cairo_line_to(cr, x + 6, y);
    cairo_line_to(cr, x, y + 13);
    cairo_close_path(cr);
    shade(cr, flags[i % 5], 1);
  }
}

void blanket(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx - 80, cy + 18);
  cairo_line_to(cr, cx - 60, cy - 14);
  cairo_line_to(cr, cx + 70, cy - 14);
  cairo_line_to(cr, cx + 90, cy + 18);
  cairo_close_path(cr);
  shade(cr, pal::coral);
  for (int i = -3; i <= 3; ++i) {
    // The stripes are 20 units apart at the far edge and 24 at the near one, so they fan out like
    // the cloth itself. All seven gather in one path and are stroked together after the loop.
    cairo_move_to(cr, cx + i * 20 - 2, cy - 14);
    cairo_line_to(cr, cx + i * 24 + 4, cy + 18);
  }
  cairo_set_line_width(cr, 3);
  setColour(cr, pal::white, 0.7);
  cairo_stroke(cr);
  // basket and fruit
  roundRect(cr, cx - 10, cy - 26, 30, 20, 5);
  shade(cr, pal::wood);
  // With y pointing down, the angles from pi to 2 pi pass over the top, so the handle arches
  // upwards from the basket's rim.
  cairo_arc(cr, cx + 5, cy - 26, 11, M_PI, 2 * M_PI);
  outline(cr, 2);
  circle(cr, cx + 40, cy - 2, 6);
  shade(cr, pal::red, 1.1);
  circle(cr, cx + 52, cy, 5);
  shade(cr, pal::leaf, 1.1);
}

// The trunk is drawn in a scaled frame with its foot at the origin. The block ends that placement
// before drawTree, which gets the position and scale worked out by hand and would otherwise be
// scaled twice.
void bigTree(cairo_t* cr, double x, double y, double s) {
  {
    Placed at(cr, x, y, s);
    cairo_move_to(cr, -12, 0);
    cairo_curve_to(cr, -8, -40, -10, -80, -6, -120);
    cairo_line_to(cr, 6, -120);
    cairo_curve_to(cr, 10, -80, 8, -40, 12, 0);
    cairo_close_path(cr);
    shade(cr, pal::bark);
  }
  drawTree(cr, x, y - 70 * s, 3.2 * s, pal::leaf);
}

using Actors = std::function<void(cairo_t*)>;

// Only the actors are raised, not the land. An actor given y = 350 stands at 318 in the frame, so
// anything that must line up with a hill or the lake needs 32 added to its height.
void page(cairo_t* cr, const Land& l, const Actors& actors) {
  land(cr, l);
  // the control bar covers the bottom 40 units: the actors stand above it
  Placed raised(cr, 0, -32, 1);
  actors(cr);
}

void washingLine(cairo_t* cr, double x0, double x1, double y) {
  roundRect(cr, x0 - 2, y, 4, 60, 1.5);
  shade(cr, pal::bark, 1);
  roundRect(cr, x1 - 2, y, 4, 60, 1.5);
  shade(cr, pal::bark, 1);
  cairo_move_to(cr, x0, y + 2);
  // The line sags to y + 8 in the middle, close to the y + 7 where the clothes begin, so they seem
  // to hang from it.
  cairo_curve_to(cr, (2 * x0 + x1) / 3, y + 10, (x0 + 2 * x1) / 3, y + 10, x1, y + 2);
  outline(cr, 0.9);
  const Rgb cloth[] = {pal::sky, pal::rose, pal::sun, pal::leaf};
  for (int i = 0; i < 4; ++i) {
    // Spreads the four pieces from about 14% to 82% of the line, clear of both posts. Between x =
    // 40 and 200 the first hangs at about 62 and the last at about 171.
    double x = x0 + (x1 - x0) * (i + 0.6) / 4.4, top = y + 7;
    cairo_move_to(cr, x - 8, top);
    cairo_line_to(cr, x + 8, top);
    // Odd pieces have their hem pushed 3 units further right, so the clothes do not all blow
    // alike.
    cairo_line_to(cr, x + 12 + i % 2 * 3, top + 18);
    cairo_line_to(cr, x - 4 + i % 2 * 3, top + 20);
    cairo_close_path(cr);
    shade(cr, cloth[i], 1.1);
  }
}

void wind(cairo_t* cr, double x, double y, double s) {
  for (int i = 0; i < 3; ++i) {
    double yy = y + i * 14 * s;
    cairo_move_to(cr, x + i * 10 * s, yy);
    cairo_curve_to(cr, x + 40 * s, yy - 6 * s, x + 70 * s, yy + 6 * s, x + 90 * s, yy - 4 * s);
    // Cairo joins an arc to the current point with a straight line. Here the arc starts at its
    // lowest point, 10 - 6 = 4 units above yy, which is exactly where the curve ended, so the curl
    // flows on without a kink.
    cairo_arc(cr, x + 90 * s, yy - 10 * s, 6 * s, M_PI / 2, 2.2 * M_PI);
  }
  // In line art the gusts are drawn with outline() like other contours, instead of the thick white
  // stroke.
  if (lineArt()) {
    outline(cr, 1);
    return;
  }
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, pal::white, 0.85);
  cairo_stroke(cr);
}

void rock(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x - 30 * s, y);
  cairo_curve_to(cr, x - 26 * s, y - 20 * s, x + 10 * s, y - 28 * s, x + 30 * s, y);
  cairo_close_path(cr);
  shade(cr, pal::stone);
}

// Offsets and flower sizes are all multiplied by s, so the trimming keeps its place on the hat at
// any size. The flowers come after the hat because they lie on it.
void newHat(cairo_t* cr, double cx, double cy, double s) {
  drawHat(cr, cx, cy, s);
  drawFlower(cr, cx - 8 * s, cy - 4 * s, 0.7 * s, pal::rose);
  drawFlower(cr, cx + 2 * s, cy - 6 * s, 0.8 * s, pal::white);
  drawFlower(cr, cx + 10 * s, cy - 3 * s, 0.7 * s, pal::lilac);
}

// The pages' clip thumbnails sit low on the right (low on the left on pages 1, 10 and 11,
// low in the middle on page 14), so each page tells its story in the space left free.
void storyScene(cairo_t* cr, int n) {
  using F = Friend;
  // Each page gives its land and a list of figures, drawn in the order written, so a later figure
  // stands in front of an earlier one.
  switch (n) {
    case 1:  // Pebbleby on its green hill by the sea, and the four friends with the Puffin
      page(cr, {.sky = Sky::Morning, .windmill = false, .villageX = -10, .seaBehind = true}, [](cairo_t* c) {
        drawAirship(c, 470, 240, 1.5, true);
        cairo_move_to(c, 470, 283);
        cairo_line_to(c, 480, 348);
        outline(c, 1.2);
        drawFriend(c, F::Tilly, 250, 348, 1.0, Pose::Wave);
        drawFriend(c, F::Pip, 308, 350, 0.9, Pose::Stand);
        drawFriend(c, F::Bo, 365, 350, 0.94, Pose::Wave, true);
        drawFriend(c, F::Nell, 420, 350, 0.9, Pose::Stand, true);
        drawHen(c, 500, 350, 1.1, true);
        drawHen(c, 540, 346, 1.0);
      });
      break;
    case 2:  // Granny Tess's birthday, and her best hat
      page(cr, {.sky = Sky::Day, .windmill = false, .seaBehind = true}, [](cairo_t* c) {
        drawHouse(c, 300, 322, 2.2, pal::cream, pal::red);
        drawGranny(c, 170, 350, 1.25, true, true);
        drawHen(c, 80, 350, 1.2);
        drawHen(c, 240, 352, 1.1, true);
        drawHen(c, 380, 350, 1.1, true);
      });
      break;
    case 3:  // the wind takes the hat over the chimneys
      page(cr, {.sky = Sky::Day, .windmill = false, .clouds = 2, .seaBehind = true}, [](cairo_t* c) {
        washingLine(c, 40, 200, 282);
        drawHouse(c, 300, 330, 1.8, pal::cream, pal::red);
        wind(c, 90, 180, 1.2);
        drawHat(c, 330, 170, 1.4, 0.6);
        drawGranny(c, 230, 350, 1.05, false, true);
      });
      break;
    case 4:  // into the basket, and off they go: honk!
      page(cr, {.sky = Sky::Day, .windmill = false, .clouds = 2, .seaBehind = true}, [](cairo_t* c) {
        drawAirship(c, 200, 270, 2.1, false, true);
        for (double r : {10.0, 18.0, 26.0}) {
          // Without a fresh path, cairo would draw a line from any leftover point to the start of
          // the arc. The arcs are centred on the angle pi, so they spread out to the left.
          cairo_new_path(c);
          cairo_arc(c, 135, 316, r, 0.75 * M_PI, 1.25 * M_PI);
          outline(c, 1.6);
        }
        drawFriend(c, F::Pip, 330, 350, 0.9, Pose::Cheer, true);
        drawHen(c, 380, 352, 1.1, true);
      });
      break;
    case 5:  // over the roofs, the pond and the old mill, after the dancing hat
      page(cr, {.sky = Sky::Day, .lake = true}, [](cairo_t* c) {
        drawAirship(c, 210, 190, 2.0, true, true);
        drawHat(c, 380, 120, 0.8, -0.3);
        for (int i = 0; i < 3; ++i) drawBird(c, 340 + i * 16, 150 + (i % 2) * 8, 1.2);
      });
      break;
    case 6:  // the hat lands on Daisy the cow
      page(cr, {.sky = Sky::Day, .village = false, .windmill = false}, [](cairo_t* c) {
        drawCow(c, 190, 350, 1.5, true);
        drawFriend(c, F::Tilly, 70, 350, 0.95, Pose::Wave);
        drawFriend(c, F::Bo, 330, 352, 0.9, Pose::Stand, true);
        drawAirship(c, 120, 170, 1.1);
      });
      break;
    case 7:  // inside the big white cloud: who is singing?
      page(cr, {.sky = Sky::Day, .village = false, .windmill = false, .sunOrMoon = false, .clouds = 4}, [](cairo_t* c) {
        drawAirship(c, 230, 230, 2.0, true, true);
        // Actors are drawn 32 units higher, so this veil covers -32 to 368 in the frame. With a
        // height of kH alone it would stop at 328 and leave a clear band at the bottom.
        cairo_rectangle(c, 0, 0, kW, kH + 40);
        setColour(c, pal::white, 0.55);
        cairo_fill(c);
        // These clouds and the notes below come after the veil, so they stay stronger than the
        // airship and land that it fades.
        drawCloud(c, 80, 300, 3.2, 0.9);
        drawCloud(c, 360, 330, 3.6, 0.9);
        drawCloud(c, 300, 170, 2.4, 0.8);
        for (int i = 0; i < 3; ++i) {
          double x = 90 + i * 24, y = 200 - i * 12;
          circle(c, x, y, 3.5);
          dark(c);
          cairo_move_to(c, x + 3.5, y);
          // The stem starts 3.5 units right of the centre, the head's own radius, so it touches
          // the edge of the note.
          cairo_line_to(c, x + 3.5, y - 14);
          outline(c, 1.4);
        }
      });
      break;
    case 8:  // Mr Plum's windmill, and the hat going round on a sail
      page(cr, {.sky = Sky::Day, .village = false, .windmill = false}, [](cairo_t* c) {
        drawWindmill(c, 160, 345, 2.3, 0.25);
        // Puts the hat 72 units out from (160, 212) at the windmill's own angle. The two half
        // turns of pi / 2 cancel, so both terms use 0.25 and the hat lands at about (229.8,
        // 229.8). Moving, resizing or turning the windmill means changing this line too.
        drawHat(c, 160 + 72 * std::cos(0.25 - M_PI / 2 + M_PI / 2), 345 - 133 + 72 * std::sin(0.25), 0.7, 0.3);
        drawOldMan(c, 245, 350, 0.9);
        drawAirship(c, 330, 190, 1.5, false, true);
      });
      break;
    case 9:  // Gus the gull takes the hat out over the sea
      page(cr, {.sky = Sky::Day, .village = false, .windmill = false, .sea = true}, [](cairo_t* c) {
        drawGull(c, 130, 170, 1.7, true);
        drawAirship(c, 300, 210, 1.6, false, true);
        drawBoat(c, 80, 330, 1.2);
        // The rock comes before the seal, which lies on top of it.
        rock(c, 230, 345, 1.4);
        drawSeal(c, 235, 322, 1.0);
      });
      break;
    case 10:  // the hat falls down, down, down into a tall tree
      page(cr, {.sky = Sky::Day, .village = false, .windmill = false}, [](cairo_t* c) {
        // The trunk reaches 120 x 1.05 = 126 units up, to y = 224, and the hat at 225 is drawn
        // after the tree so that the leaves do not hide it.
        bigTree(c, 420, 350, 1.05);
        drawHat(c, 440, 225, 0.9, 0.4);
        drawGull(c, 300, 140, 1.2);
        drawAirship(c, 500, 170, 1.1, true);
        drawFriend(c, F::Bo, 330, 352, 0.85, Pose::Stand);
      });
      break;
    case 11:  // a nest of three baby birds in the hat
      page(cr, {.sky = Sky::Day, .village = false, .windmill = false}, [](cairo_t* c) {
        drawAirship(c, 270, 290, 1.5);
        bigTree(c, 450, 352, 1.1);
        drawHat(c, 470, 232, 1.1, 0, true);
        drawBird(c, 500, 200, 1.6);
        drawFriend(c, F::Pip, 420, 266, 0.7, Pose::Cheer);
      });
      break;
    case 12:  // a new hat, made with feathers, flowers, a cherry and string
      page(cr, {.sky = Sky::Sunset, .windmill = false, .clouds = 2}, [](cairo_t* c) {
        newHat(c, 200, 340, 1.6);
        drawFriend(c, F::Nell, 100, 350, 0.95, Pose::Cheer);
        drawFriend(c, F::Tilly, 290, 350, 0.95, Pose::Wave, true);
        drawFriend(c, F::Pip, 345, 352, 0.85, Pose::Stand, true);
      });
      break;
    case 13:  // Granny's birthday party
      page(cr, {.sky = Sky::Sunset, .windmill = false, .sunOrMoon = false, .clouds = 2, .seaBehind = true},
           [](cairo_t* c) {
             bunting(c, 20, 200, 550, 190, 50);
             drawCake(c, 215, 350, 1.2);
             drawGranny(c, 130, 350, 1.1, false, true);
             // Drawn after Granny and 95 units above her feet, so it sits on her head. The
             // distance belongs to her scale of 1.1 and must change with it.
             newHat(c, 130, 255, 1.0);
             drawHen(c, 290, 350, 1.2, true);
             drawHen(c, 330, 346, 1.1);
             drawFriend(c, F::Bo, 55, 352, 0.85, Pose::Cheer);
             drawCow(c, 470, 345, 0.8);
           });
      break;
    // Page 14, and also any number outside 1 to 13.
    default:  // that night, three baby birds asleep in a yellow hat
      page(cr, {.sky = Sky::Night, .windmill = false, .clouds = 1}, [](cairo_t* c) {
        bigTree(c, 95, 352, 1.15);
        drawHat(c, 110, 222, 1.1, 0, true);
        drawAirship(c, 470, 250, 1.6, true);
      });
      break;
  }
}

}  // namespace

void drawMenuBackground(cairo_t* cr, double w, double h) {
  SavedState saved(cr);
  cover(cr, w, h);
  Land l{.sky = Sky::Day, .villageX = -20, .seaBehind = true};
  land(cr, l);
  // a soft vignette keeps the edges calm under the controls
  cairo_pattern_t* g = cairo_pattern_create_radial(kW / 2, kH / 2, 150, kW / 2, kH / 2, 360);
  // The middle stays clear out to 150 units. A corner is about 337 units from the centre, 89% of
  // the way to the outer stop, so it is darkened with an opacity of about 0.16.
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.15, 0.35, 0.18);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

// Asked for exactly 570 x 360, cover() changes nothing. The page videos rely on this: they set
// their own scale and offset first to show only part of a page.
void drawStoryPage(cairo_t* cr, double w, double h, int n) {
  SavedState saved(cr);
  cover(cr, w, h);
  storyScene(cr, n);
}

// The figures are drawn straight onto the land, without the lift that page() gives, so their
// heights are true frame heights. Any number outside 1 to 4 gives the night picture with lanterns.
void drawPuzzlePicture(cairo_t* cr, double w, double h, int n) {
  using F = Friend;
  SavedState saved(cr);
  cover(cr, w, h);
  switch (n) {
    case 1:
      land(cr, {.sky = Sky::Morning});
      drawFriend(cr, F::Tilly, 170, 335, 1.05, Pose::Wave);
      drawFriend(cr, F::Pip, 245, 338, 1.08, Pose::Stand);
      drawFriend(cr, F::Bo, 320, 340, 1.0, Pose::Cheer, true);
      drawFriend(cr, F::Nell, 395, 342, 0.95, Pose::Wave, true);
      break;
    case 2:
      land(cr, {.sky = Sky::Day, .village = false, .windmill = false});
      drawWindmill(cr, 410, 335, 2.3, 0.5);
      drawAirship(cr, 220, 160, 2.6, false, true);
      break;
    case 3:
      land(cr, {.sky = Sky::Day, .village = false, .windmill = false, .lake = true});
      // The blanket comes before the three friends so that they sit on it and not under it.
      blanket(cr, 280, 320);
      drawFriend(cr, F::Bo, 220, 330, 0.9, Pose::Sit);
      drawFriend(cr, F::Nell, 290, 326, 0.85, Pose::Sit);
      drawFriend(cr, F::Tilly, 360, 330, 0.88, Pose::Sit, true);
      drawAirship(cr, 430, 150, 1.4);
      break;
    case 4:
      land(cr, {.sky = Sky::Day, .rainbow = true, .clouds = 2});
      drawFriend(cr, F::Pip, 230, 338, 1.0, Pose::Cheer);
      drawFriend(cr, F::Nell, 320, 340, 0.92, Pose::Cheer, true);
      break;
    default:
      land(cr, {.sky = Sky::Night, .windmill = false, .clouds = 1});
      // The lanterns alternate between heights 240 and 224 and between two colours, at x from 130
      // to 430.
      for (int i = 0; i < 4; ++i) drawLantern(cr, 130 + i * 100, 240 - (i % 2) * 16, 1.5, i % 2 ? pal::coral : pal::sun);
      drawAirship(cr, 260, 140, 2.2, true, true);
      break;
  }
}

void drawTrainingBackground(cairo_t* cr, double w, double h) {
  SavedState saved(cr);
  cover(cr, w, h);
  land(cr, {.sky = Sky::Morning, .village = false, .windmill = false, .clouds = 4});
  // Both ends lie 10 units outside the frame, so the string seems to run on past the picture.
  bunting(cr, -10, 40, 580, 40, 40);
}

void drawKitchen(cairo_t* cr, double w, double h) {
  SavedState saved(cr);
  cover(cr, w, h);
  gradientRect(cr, 0, 0, kW, kH, hex(0xfff1d8), hex(0xffe2bf));
  // tiles
  cairo_set_line_width(cr, 1);
  setColour(cr, hex(0xf2cfa3), 0.9);
  // Lines in both directions gather in one path for a single stroke. Steps of 30 put the last
  // horizontal at 270, and the counter's edge at 290 closes the wall below it.
  for (double x = 0; x <= kW; x += 30) {
    cairo_move_to(cr, x, 150);
    cairo_line_to(cr, x, 290);
  }
  for (double y = 150; y <= 290; y += 30) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, kW, y);
  }
  cairo_stroke(cr);
  // window with the village outside
  {
    // The block limits the clip and the small scale to the view outside. If they lasted longer,
    // the window frame drawn next would be shrunk and cut off.
    SavedState window(cr);
    roundRect(cr, 370, 60, 150, 110, 12);
    cairo_clip(cr);
    cairo_translate(cr, 370, 40);
    // The landscape becomes 171 x 144 units starting at (370, 40), so it covers the whole opening,
    // which spans 370 to 520 across and 60 to 170 down.
    cairo_scale(cr, 0.3, 0.4);
    land(cr, {.sky = Sky::Day});
  }
  roundRect(cr, 370, 60, 150, 110, 12);
  outline(cr, 5);
  cairo_move_to(cr, 445, 60);
  cairo_line_to(cr, 445, 170);
  outline(cr, 3);
  // shelf with jars
  roundRect(cr, 60, 110, 220, 10, 3);
  shade(cr, pal::wood);
  const Rgb jars[] = {pal::coral, pal::sun, pal::leaf, pal::lilac, pal::teal};
  for (int i = 0; i < 5; ++i) {
    // The jars are 32 high from y = 78, so they end at 110, exactly on the shelf. Each lid is 2
    // units wider on both sides.
    roundRect(cr, 75 + i * 42, 78, 28, 32, 6);
    shade(cr, jars[i]);
    roundRect(cr, 73 + i * 42, 72, 32, 8, 3);
    shade(cr, pal::bark, 1);
  }
  // counter
  gradientRect(cr, 0, 290, kW, 70, pal::wood, pal::bark);
  cairo_move_to(cr, 0, 290);
  cairo_line_to(cr, kW, 290);
  outline(cr, 2);
  bunting(cr, -10, 20, 580, 20, 30);
}

// Scenes 1 to 4 are outdoors and the rest share the kitchen. The cooking painter adds 4 to its own
// number to reach 5 and 6, so a new training scene would shift that offset.
void drawVideoScene(cairo_t* cr, double w, double h, int n) {
  using F = Friend;
  SavedState saved(cr);
  cover(cr, w, h);
  switch (n) {
    case 1:
      land(cr, {.sky = Sky::Day, .village = false, .windmill = false});
      drawKite(cr, 330, 120, 3.5);
      drawFriend(cr, F::Tilly, 250, 350, 2.0, Pose::Cheer);
      break;
    case 2:
      land(cr, {.sky = Sky::Day});
      drawAirship(cr, 360, 190, 2.4);
      drawFriend(cr, F::Pip, 180, 350, 2.0, Pose::Wave);
      break;
    case 3:
      land(cr, {.sky = Sky::Day, .village = false, .windmill = false, .lake = true});
      blanket(cr, 330, 330);
      drawFriend(cr, F::Bo, 250, 350, 2.0, Pose::Wave);
      break;
    case 4:
      land(cr, {.sky = Sky::Morning, .village = false, .windmill = false});
      for (int i = 0; i < 7; ++i) drawFlower(cr, 300 + i * 32, 330, 2.0, i % 2 ? pal::rose : pal::sun);
      drawFriend(cr, F::Nell, 200, 350, 1.9, Pose::Wave);
      break;
    default: {
      // The kitchen calls cover() again, but with the frame's own size, so the scale is 1 and the
      // food below lines up with its counter.
      drawKitchen(cr, kW, kH);
      // Only 5 gives pancakes, so any other number that gets here shows the fruit bowl.
      bool pancakes = n == 5;
      roundRect(cr, 280, 230, 160, 16, 8);
      shade(cr, pancakes ? pal::stone : pal::white);
      if (pancakes) {
        for (int i = 0; i < 4; ++i) {
          // Stacked from the bottom up, at y = 225, 213, 201 and 189, so each pancake overlaps the
          // one below. The cream at 180 tops the pile.
          ellipse(cr, 360, 225 - i * 12, 60, 12);
          shade(cr, hex(0xf1b45e));
        }
        ellipse(cr, 360, 180, 22, 8);
        shade(cr, pal::cream);
      } else {
        const Rgb fruit[] = {pal::red, pal::sun, pal::leaf, pal::orange, pal::plum};
        for (int i = 0; i < 9; ++i) {
          // Integer division makes the rows: five fruits at y = 212, then four at 192. The step of
          // 26 is twice the radius, so neighbours in a row just touch.
          circle(cr, 305 + (i % 5) * 26, 212 - (i / 5) * 20, 13);
          shade(cr, fruit[i % 5]);
        }
      }
      drawFriend(cr, pancakes ? F::Bo : F::Nell, 180, 360, 2.2, Pose::Wave);
      break;
    }
  }
}

}  // namespace art
