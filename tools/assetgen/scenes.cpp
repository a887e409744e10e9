#include "tools/assetgen/scenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "tables/pages.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"
#include "tools/assetgen/scene_motion.h"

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

// The sky and the land move in a clip as well: the clouds drift, the stars twinkle, the sun
// turns its rays and blinks, the sea's waves roll and the village mill's sails go round.
void sky(cairo_t* cr, const Land& l, const Moment& m) {
  switch (l.sky) {
    case Sky::Day: gradientRect(cr, 0, 0, kW, kH, hex(0x86cdf0), hex(0xeaf8fc)); break;
    case Sky::Morning: gradientRect(cr, 0, 0, kW, kH, hex(0xa7dcf3), hex(0xfff0d2)); break;
    case Sky::Sunset: gradientRect(cr, 0, 0, kW, kH, hex(0x9c86d6), hex(0xffc98e)); break;
    case Sky::Night: gradientRect(cr, 0, 0, kW, kH, hex(0x1d2457), hex(0x4d5596)); break;
  }
  if (night(l)) {
    for (int i = 0; i < 60; ++i) {
      double x = std::fmod(i * 97.31, kW), y = std::fmod(i * 53.77, 220.0);
      double r = 0.6 + std::fmod(i * 0.37, 1.2);
      const double dim = m.rest() ? 0 : 0.5 + 0.5 * std::sin(2.3 * m.t + i * 1.7);
      if (i % 7 == 0) {
        star(cr, x, y, r * 3 * (1 - 0.3 * dim), r * 1.2);
        flat(cr, hex(0xfff3b0));
      } else {
        circle(cr, x, y, r);
        flat(cr, pal::white, 0.8 - 0.55 * dim);
      }
    }
  }
  if (l.sunOrMoon) {
    if (night(l))
      drawMoon(cr, 470, 60, 22);
    else if (l.sky == Sky::Sunset)
      drawSun(cr, 430, 168 + 3 * m.t, 26, true, m.wave(0.12, 5), m.blink(2.2));  // setting slowly
    else
      drawSun(cr, 500, 58, 20, true, m.wave(0.12, 5), m.blink(2.2));
  }
  if (l.rainbow) drawRainbow(cr, 300, 250, 200, 11, 0.75);
  for (int i = 0; i < l.clouds; ++i) {
    double x = 60 + i * 170 + (i % 2) * 40 + m.t * (5 + 2 * (i % 3)), y = 50 + (i % 3) * 30;
    drawCloud(cr, x, y, 1.2 - 0.15 * (i % 3), night(l) ? 0.35 : 1);
  }
}

void hills(cairo_t* cr, const Land& l, const Moment& m) {
  if (l.seaBehind) {
    gradientRect(cr, -10, 204, kW + 20, 60, tint(l, hex(0x8fd3e8)), tint(l, hex(0x5aaed6)));
  } else {
    wave(cr, 215, 10, 60, 0.5);
    shade(cr, tint(l, hex(0xcfeab3)), 0);
  }
  if (l.sea) {
    gradientRect(cr, -10, 232, kW + 20, kH, tint(l, hex(0x7fc8e0)), tint(l, hex(0x3f8fc0)));
    for (int i = 0; i < 14; ++i) {
      double x = 20 + i * 40 + m.wave(5, 2.4, i), y = 250 + (i % 4) * 22 + m.wave(1.5, 1.7, i);
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + 5, y - 4, x + 10, y - 4, x + 15, y);
      cairo_set_line_width(cr, 1.5);
      setColour(cr, pal::white, 0.7);
      cairo_stroke(cr);
    }
    return;
  }
  wave(cr, 242, 12, 75, 2.1);
  shade(cr, tint(l, pal::hill), 0);
  if (l.village) {
    const Rgb walls[] = {pal::cream, hex(0xffd9c9), hex(0xd8ecff), hex(0xfff0b3), hex(0xe6dcff)};
    const Rgb roofs[] = {pal::red, hex(0xd94b44), pal::coral, hex(0xe86a4f), pal::red};
    for (int i = 0; i < 6; ++i) {
      double x = 40 + l.villageX + i * 62 + (i % 2) * 12;
      double y = 244 + 12 * std::sin(x / 75 + 2.1) + 4;
      if (l.windmill && i == 3) {
        drawWindmill(cr, x + 8, y, 0.62, 0.4 + 0.8 * m.t);
        continue;
      }
      drawHouse(cr, x, y, 0.62 - (i % 2) * 0.06, tint(l, walls[i % 5]), tint(l, roofs[(i + 2) % 5]), night(l));
    }
    for (int i = 0; i < 5; ++i) drawTree(cr, 10 + l.villageX + i * 120, 250 + (i % 2) * 4, 0.55, tint(l, pal::leaf));
  }
  if (l.lake) {
    ellipse(cr, 170, 300, 150, 26);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 274, 0, 326);
    Rgb a = tint(l, hex(0x9fdcf0)), b = tint(l, hex(0x59aee0));
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    outline(cr, 1.2);
  }
  wave(cr, 305, 6, 90, 4.0);
  shade(cr, tint(l, pal::grass), 0);
  if (!night(l)) {
    const Rgb petals[] = {pal::rose, pal::sun, pal::white, pal::lilac};
    for (int i = 0; i < 16; ++i) {
      double x = 12 + i * 36 + std::fmod(i * 13.7, 14.0), y = 320 + std::fmod(i * 7.3, 30.0);
      drawFlower(cr, x, y, 0.55, petals[i % 4], m.wave(0.12, 2.6, i));
    }
  }
}

void land(cairo_t* cr, const Land& l, const Moment& m = {}) {
  sky(cr, l, m);
  hills(cr, l, m);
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

void page(cairo_t* cr, const Land& l, const Moment& m, const Actors& actors) {
  land(cr, l, m);
  // the control bar covers the bottom 40 units: the actors stand above it
  Placed raised(cr, 0, -32, 1);
  actors(cr);
}

void washingLine(cairo_t* cr, double x0, double x1, double y, const Moment& m) {
  roundRect(cr, x0 - 2, y, 4, 60, 1.5);
  shade(cr, pal::bark, 1);
  roundRect(cr, x1 - 2, y, 4, 60, 1.5);
  shade(cr, pal::bark, 1);
  cairo_move_to(cr, x0, y + 2);
  cairo_curve_to(cr, (2 * x0 + x1) / 3, y + 10, (x0 + 2 * x1) / 3, y + 10, x1, y + 2);
  outline(cr, 0.9);
  const Rgb cloth[] = {pal::sky, pal::rose, pal::sun, pal::leaf};
  for (int i = 0; i < 4; ++i) {
    double x = x0 + (x1 - x0) * (i + 0.6) / 4.4, top = y + 7;
    const double flap = m.wave(5, 0.7, i * 1.3);  // the wind tugs at the washing
    cairo_move_to(cr, x - 8, top);
    cairo_line_to(cr, x + 8, top);
    cairo_line_to(cr, x + 12 + i % 2 * 3 + flap, top + 18);
    cairo_line_to(cr, x - 4 + i % 2 * 3 + flap, top + 20);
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

// Granny's new hat; bloom grows each of its flowers from nothing (all in full bloom by default).
void newHat(cairo_t* cr, double cx, double cy, double s, const std::array<double, 3>& bloom = {1, 1, 1},
            double tilt = 0) {
  drawHat(cr, cx, cy, s, tilt);
  const Rgb petals[] = {pal::rose, pal::white, pal::lilac};
  const double dx[] = {-8, 2, 10}, dy[] = {-4, -6, -3}, size[] = {0.7, 0.8, 0.7};
  for (int i = 0; i < 3; ++i)
    if (bloom[i] > 0.01) drawFlower(cr, cx + dx[i] * s, cy + dy[i] * s, size[i] * s * bloom[i], petals[i]);
}

// The notes of a song, each a dot on a stem, s times their size in the picture; alpha fades them.
void note(cairo_t* cr, double x, double y, double s, double alpha) {
  if (alpha <= 0) return;
  if (alpha < 1) cairo_push_group(cr);
  circle(cr, x, y, 3.5 * s);
  dark(cr);
  cairo_move_to(cr, x + 3.5 * s, y);
  cairo_line_to(cr, x + 3.5 * s, y - 14 * s);
  outline(cr, 1.4 * s);
  if (alpha < 1) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
}

using F = Friend;

// The pages' clip thumbnails sit low on the right (low on the left on pages 1, 10 and 11,
// low in the middle on page 14), so each page tells its story in the space left free. In a
// page's clip the story plays out: what the picture shows is the clip's moment of rest.

// Pebbleby on its green hill by the sea, and the four friends with the Puffin
void hillScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Morning, .windmill = false, .villageX = -10, .seaBehind = true}, m, [&m](cairo_t* c) {
    // the Puffin tugs at its mooring line in the breeze
    const double bob = m.wave(5, 3.2);
    drawAirship(c, 470, 240 + bob, 1.5, true, false, underWay(m, 0.4));
    cairo_move_to(c, 470, 283 + bob);
    cairo_line_to(c, 480, 348);
    outline(c, 1.2);
    drawFriend(c, F::Tilly, 250, 348, 1.0, Pose::Wave, false, lively(m, 0.0, 0.45));
    drawFriend(c, F::Pip, 308, 350, 0.9, Pose::Stand, false, lively(m, 1.3, 0, 7));
    drawFriend(c, F::Bo, 365, 350, 0.94, Pose::Wave, true, lively(m, 2.1, 0.4));
    drawFriend(c, F::Nell, 420, 350, 0.9, Pose::Stand, true, lively(m, 0.7, 0, 3));
    // one hen wanders over to the friends, pecking on the way
    Gesture wander = m.walk(1.6);
    wander.swing = pecking(m, 1).swing;
    drawHen(c, 500 - 36 * m.ease(0.1, 0.9), 350, 1.1, true, wander);
    drawHen(c, 540, 346, 1.0, false, pecking(m, 2.5));
  });
}

// Granny Tess's birthday, and her best hat
void birthdayScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .windmill = false, .seaBehind = true}, m, [&m](cairo_t* c) {
    drawHouse(c, 300, 322, 2.2, pal::cream, pal::red);
    puffs(c, m, 327, 186, 1.6, pal::white);
    drawGranny(c, 170, 350, 1.25, true, true, lively(m, 0.3, 0.45, 4));
    Gesture toGranny = m.walk(1.8);
    toGranny.swing = pecking(m, 0.5).swing;
    drawHen(c, 80 + 30 * m.ease(0, 0.7), 350, 1.2, false, toGranny);
    drawHen(c, 240, 352, 1.1, true, pecking(m, 2));
    Gesture back = m.walk(1.5, 1);
    drawHen(c, 380 - 40 * m.ease(0.2, 1), 350, 1.1, true, back);
  });
}

// The wind takes the hat over the chimneys
void windScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .windmill = false, .clouds = 2, .seaBehind = true}, m, [&m](cairo_t* c) {
    washingLine(c, 40, 200, 282, m);
    drawHouse(c, 300, 330, 1.8, pal::cream, pal::red);
    wind(c, 90 + 30 * m.progress() + m.wave(8, 1.4), 180, 1.2);
    // the hat sits on Granny's head until the gust lifts it over the chimneys and away
    const double gust = m.ease(0.15, 1.0);
    const bool worn = !m.rest() && gust == 0;
    const Spot flying{330, 170, 1.4, 0.6};
    const Spot hat = m.rest() ? flying
                              : through({230, 259.7, 0.945, 0}, flying, {620, 150, 1.2, 2.4}, gust);
    if (!worn) drawHat(c, hat.x, hat.y, hat.scale, hat.tilt + m.wave(0.25, 0.8));
    Gesture granny = worn ? Gesture{.blink = m.blink(0.2)} : lively(m, 0.2, 0.6, 5);
    drawGranny(c, 230, 350, 1.05, worn, !worn, granny);
  });
}

// Into the basket, and off they go: honk!
void liftoffScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .windmill = false, .clouds = 2, .seaBehind = true}, m, [&m](cairo_t* c) {
    // the Puffin lifts off; its horn honks in rings that spread from the horn
    const double lift = m.ease(0.2, 1.0);
    const double dx = -40 * lift, dy = -105 * lift + m.wave(3, 2.6);
    drawAirship(c, 200 + dx, 270 + dy, 2.1, false, true, underWay(m, 0));
    const double spread = m.rest() ? 0 : 10 * std::fmod(m.t * 1.4, 1.0);
    for (double r : {10.0, 18.0, 26.0}) {
      cairo_new_path(c);
      cairo_arc(c, 135 + dx, 316 + dy, r + spread, 0.75 * M_PI, 1.25 * M_PI);
      outline(c, 1.6);
    }
    drawFriend(c, F::Pip, 330, 350, 0.9, Pose::Cheer, true, lively(m, 0.5, 0.4, 9));
    Gesture flutter = lively(m, 1.5, 0, 6);
    flutter.swing = pecking(m, 0).swing;
    drawHen(c, 380, 352, 1.1, true, flutter);
  });
}

// Over the roofs, the pond and the old mill, after the dancing hat
void chaseScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .lake = true}, m, [&m](cairo_t* c) {
    const double ahead = m.across(60);
    drawAirship(c, 210 + ahead, 190 + m.wave(5, 2.8), 2.0, true, true, underWay(m, 1));
    // the hat dances a figure of eight on the wind, always a little ahead
    drawHat(c, 380 + ahead + m.wave(26, 2.5), 120 + m.wave(12, 1.25), 0.8, -0.3 + m.wave(0.45, 1.25));
    for (int i = 0; i < 3; ++i)
      drawBird(c, 340 + i * 16 + m.across(80), 150 + (i % 2) * 8 + m.wave(4, 1.9, i), 1.2, m.wave(3, 0.4, i * 2));
  });
}

// The hat lands on Daisy the cow
void daisyScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .village = false, .windmill = false}, m, [&m](cairo_t* c) {
    // the hat flutters down out of the sky and lands on Daisy's head; she nods, surprised
    const double fall = m.arrive(0.0, 0.5);
    const bool landed = fall >= 1;
    Gesture daisy{.swing = m.wave(0.35, 1.3), .blink = m.blink(0.9)};
    if (landed) daisy.hop = m.bounce(3, 0.6) * (1 - m.ease(0.5, 0.8));
    drawCow(c, 190, 350, 1.5, landed, daisy);
    if (!landed) {
      const double still = 1 - fall;
      drawHat(c, 247 + 40 * still * std::sin(m.t * 5), 245 - 230 * still, 0.825, 0.25 + 0.6 * still * std::sin(m.t * 5 + 1));
    }
    drawFriend(c, F::Tilly, 70, 350, 0.95, Pose::Wave, false, lively(m, 0.1, 0.45));
    drawFriend(c, F::Bo, 330, 352, 0.9, Pose::Stand, true, lively(m, 1.7, 0, m.rest() || !landed ? 0 : 8));
    drawAirship(c, 120 + m.wave(8, 4), 170 + m.wave(4, 2.6), 1.1, false, false, underWay(m, 2));
  });
}

// Inside the big white cloud: who is singing?
void cloudScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .village = false, .windmill = false, .sunOrMoon = false, .clouds = 4}, m,
       [&m](cairo_t* c) {
         drawAirship(c, 230 + m.across(30), 230 + m.wave(4, 3), 2.0, true, true, underWay(m, 0.5));
         cairo_rectangle(c, 0, 0, kW, kH + 40);
         setColour(c, pal::white, 0.55);
         cairo_fill(c);
         // the mist rolls by, the near clouds faster than the far one
         drawCloud(c, 80 + 14 * m.t, 300, 3.2, 0.9);
         drawCloud(c, 360 - 9 * m.t, 330, 3.6, 0.9);
         drawCloud(c, 300 + 5 * m.t, 170, 2.4, 0.8);
         // the song's notes rise and fade, and new ones follow
         for (int i = 0; i < 3; ++i) {
           const double age = m.rest() ? 0 : std::fmod(m.t / 2.4 + i / 3.0, 1.0);
           const double alpha = m.rest() ? 1 : std::sin(M_PI * age);
           note(c, 90 + i * 24 + m.wave(5, 1.2, i) + 20 * age, 200 - i * 12 - 40 * age + (m.rest() ? 0 : 20),
                m.rest() ? 1 : 1.5, alpha);
         }
       });
}

// Mr Plum's windmill, and the hat going round on a sail
void windmillScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .village = false, .windmill = false}, m, [&m](cairo_t* c) {
    // the hat rides the tip of the sail that carries it round
    const double turn = 0.25 + 0.75 * m.t;
    drawWindmill(c, 160, 345, 2.3, turn);
    drawHat(c, 160 + 72 * std::cos(turn - M_PI / 2 + M_PI / 2), 345 - 133 + 72 * std::sin(turn), 0.7,
            0.3 + (turn - 0.25));
    drawOldMan(c, 245, 350, 0.9, lively(m, 0.6, 0.5, 3));
    drawAirship(c, 330 + m.wave(6, 4.5), 190 + m.wave(4, 2.7), 1.5, false, true, underWay(m, 1.2));
  });
}

// Gus the gull takes the hat out over the sea
void gullScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .village = false, .windmill = false, .sea = true}, m, [&m](cairo_t* c) {
    // Gus makes off with it to the right, and the Puffin comes round to meet him
    drawGull(c, 130 + m.across(110), 170 + m.wave(10, 1.6), 1.7, true, {.swing = m.wave(0.5, 0.45)});
    drawAirship(c, 300 - m.across(40), 210 + m.wave(5, 2.5), 1.6, false, true, underWay(m, 0.3));
    drawBoat(c, 80, 330 + m.wave(2.5, 2.1), 1.2, m.wave(0.1, 2.1, 1));
    rock(c, 230, 345, 1.4);
    drawSeal(c, 235, 322, 1.0, {.hop = m.bounce(2, 1.1), .sway = m.wave(0.14, 1.8)});
  });
}

// The hat falls down, down, down into a tall tree
void treeScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .village = false, .windmill = false}, m, [&m](cairo_t* c) {
    bigTree(c, 420, 350, 1.05);
    // it falls like a leaf, rocking from side to side, and settles in the branches
    const double fall = m.arrive(0.0, 0.65);
    const double left = 1 - fall;
    drawHat(c, 440 + 45 * left * std::sin(m.t * 4.2), 225 - 190 * left, 0.9,
            0.4 + 0.7 * left * std::sin(m.t * 4.2 + 0.6) + (fall >= 1 ? m.wave(0.06, 0.9) : 0));
    // Gus flies off and up, his load gone
    drawGull(c, 300 + m.across(200), 140 - m.across(100) + m.wave(6, 1.4), 1.2, false,
             {.swing = m.wave(0.5, 0.45)});
    drawAirship(c, 500, 170 + m.wave(4, 2.9), 1.1, true, false, underWay(m, 0.8));
    drawFriend(c, F::Bo, 330, 352, 0.85, Pose::Stand, false, lively(m, 0.9, 0, fall >= 1 ? 8 : 0));
  });
}

// A nest of three baby birds in the hat
void nestScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Day, .village = false, .windmill = false}, m, [&m](cairo_t* c) {
    drawAirship(c, 270, 290 + m.wave(4, 3), 1.5, false, false, underWay(m, 0.1));
    bigTree(c, 450, 352, 1.1);
    // the chicks stretch up in turn, and their mother circles over them
    std::array<double, 3> chicks{};
    for (int i = 0; i < 3; ++i) chicks[i] = m.rest() ? 0 : 2.5 * std::max(0.0, std::sin(m.t * 5 + i * 2.1));
    drawHat(c, 470, 232, 1.1, 0, true, chicks);
    drawBird(c, 500 + m.wave(26, 2.4, M_PI / 2), 200 + m.wave(9, 2.4), 1.6, m.wave(3, 0.35));
    drawFriend(c, F::Pip, 420, 266, 0.7, Pose::Cheer, false, lively(m, 0.4, 0.4, 5));
  });
}

// A new hat, made with feathers, flowers, a cherry and string
void newhatScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Sunset, .windmill = false, .clouds = 2}, m, [&m](cairo_t* c) {
    // the flowers go on one by one, each greeted with a cheer
    newHat(c, 200, 340, 1.6, {pop(m, 0.6), pop(m, 1.6), pop(m, 2.6)});
    drawFriend(c, F::Nell, 100, 350, 0.95, Pose::Cheer, false, lively(m, 0.2, 0.4, 8));
    drawFriend(c, F::Tilly, 290, 350, 0.95, Pose::Wave, true, lively(m, 1.1, 0.45, 3));
    drawFriend(c, F::Pip, 345, 352, 0.85, Pose::Stand, true, lively(m, 2.3, 0, 4));
  });
}

// Granny's birthday party
void partyScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Sunset, .windmill = false, .sunOrMoon = false, .clouds = 2, .seaBehind = true}, m,
       [&m](cairo_t* c) {
         bunting(c, 20, 200, 550, 190, 50 + m.wave(7, 2.2));
         drawCake(c, 215, 350, 1.2, m.t);
         Gesture granny = lively(m, 0.5, 0.45, 4);
         granny.sway = 0;  // her new hat sits on her bun: she hops straight up and down
         drawGranny(c, 130, 350, 1.1, false, true, granny);
         newHat(c, 130, 255 - granny.hop * 1.1, 1.0, {1, 1, 1}, m.wave(0.06, 1.1));
         drawHen(c, 290, 350, 1.2, true, pecking(m, 0));
         drawHen(c, 330, 346, 1.1, false, pecking(m, 2.2));
         drawFriend(c, F::Bo, 55, 352, 0.85, Pose::Cheer, false, lively(m, 1.4, 0.4, 9));
         drawCow(c, 470, 345, 0.8, false, {.hop = m.bounce(1.5, 0.8), .swing = m.wave(0.35, 1.4), .blink = m.blink(3.1)});
       });
}

// That night, three baby birds asleep in a yellow hat
void nightScene(cairo_t* cr, const Moment& m) {
  page(cr, {.sky = Sky::Night, .windmill = false, .clouds = 1}, m, [&m](cairo_t* c) {
    bigTree(c, 95, 352, 1.15);
    // the chicks breathe slowly in their sleep
    std::array<double, 3> breath{};
    for (int i = 0; i < 3; ++i) breath[i] = m.rest() ? 0 : 0.8 + 0.8 * std::sin(m.t * 2.2 + i * 1.9);
    drawHat(c, 110, 222, 1.1, 0, true, breath);
    sleepyZs(c, m, 122, 188, 1.3);
    drawAirship(c, 470 + m.across(30), 250 + m.wave(4, 3.5), 1.6, true, false, underWay(m, 0.6));
  });
}

using StoryScene = void (*)(cairo_t* cr, const Moment& m);

// The story's scenes by the names content-src/book/pages.txt gives them.
const std::map<std::string_view, StoryScene> kStoryScenes = {
    {"hill", hillScene},
    {"birthday", birthdayScene},
    {"wind", windScene},
    {"liftoff", liftoffScene},
    {"chase", chaseScene},
    {"daisy", daisyScene},
    {"cloud", cloudScene},
    {"windmill", windmillScene},
    {"gull", gullScene},
    {"tree", treeScene},
    {"nest", nestScene},
    {"newhat", newhatScene},
    {"party", partyScene},
    {"night", nightScene},
};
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

void drawStoryPage(cairo_t* cr, double w, double h, int n, const Moment& m) {
  if (n < 1 || n > tables::kPageCount) throw std::out_of_range("no page " + std::to_string(n) + " in the book");
  const std::string_view scene = tables::kPageRows[n - 1].scene;
  const auto found = kStoryScenes.find(scene);
  if (found == kStoryScenes.end()) throw std::out_of_range("no story scene '" + std::string(scene) + "'");
  SavedState saved(cr);
  cover(cr, w, h);
  found->second(cr, m);
}

std::vector<std::string_view> storySceneNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, scene] : kStoryScenes) names.push_back(name);
  return names;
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

void drawKitchen(cairo_t* cr, double w, double h, const Moment& m) {
  SavedState saved(cr);
  cover(cr, w, h);
  gradientRect(cr, 0, 0, kW, kH, hex(0xfff1d8), hex(0xffe2bf));
  // tiles
  cairo_set_line_width(cr, 1);
  setColour(cr, hex(0xf2cfa3), 0.9);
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
    SavedState window(cr);
    roundRect(cr, 370, 60, 150, 110, 12);
    cairo_clip(cr);
    cairo_translate(cr, 370, 40);
    cairo_scale(cr, 0.3, 0.4);
    land(cr, {.sky = Sky::Day}, m);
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
  bunting(cr, -10, 20, 580, 20, 30 + m.wave(5, 2.4));
}

void drawVideoScene(cairo_t* cr, double w, double h, int n, const Moment& m) {
  using F = Friend;
  SavedState saved(cr);
  cover(cr, w, h);
  switch (n) {
    case 1: {  // Tilly flies her kite: it swoops on the wind at the end of its string
      land(cr, {.sky = Sky::Day, .village = false, .windmill = false}, m);
      const Gesture tilly = lively(m, 0, 0.2, 4);
      const double kx = 330 + m.wave(34, 3.4), ky = 120 + m.wave(16, 1.7), turn = m.wave(0.3, 1.7, 1);
      if (!m.rest()) {
        const Point hand = friendsRightHand(F::Tilly, 250, 350, 2.0, Pose::Cheer, false, tilly);
        cairo_move_to(cr, hand.x, hand.y);
        cairo_curve_to(cr, hand.x + 20, hand.y - 40, kx - 28 * std::sin(turn) - 10, ky + 70,
                       kx - 28 * std::sin(turn), ky + 28 * std::cos(turn));
        outline(cr, 1.2);
      }
      drawKite(cr, kx, ky, 3.5, 1 + m.wave(0.9, 0.9), turn);
      drawFriend(cr, F::Tilly, 250, 350, 2.0, Pose::Cheer, false, tilly);
      break;
    }
    case 2:  // the Puffin sails by over the village, and Pip waves to the crew
      land(cr, {.sky = Sky::Day}, m);
      drawAirship(cr, 360 - m.across(220), 190 + m.wave(6, 2.8), 2.4, false, false, underWay(m, 0));
      drawFriend(cr, F::Pip, 180, 350, 2.0, Pose::Wave, false, lively(m, 0.3, 0.5, 5));
      break;
    case 3:  // Bo's picnic by the lake: fish rings on the water, a bird overhead
      land(cr, {.sky = Sky::Day, .village = false, .windmill = false, .lake = true}, m);
      ripples(cr, m, 110, 302, 1.2);
      ripples(cr, {.t = m.t + 1.1, .length = m.length}, 225, 297, 0.9);
      if (!m.rest()) drawBird(cr, 420 - m.across(500), 90 + m.wave(8, 2.2), 2.0, m.wave(4, 0.4));
      blanket(cr, 330, 330);
      drawFriend(cr, F::Bo, 250, 350, 2.0, Pose::Wave, false, lively(m, 0.8, 0.5, 6));
      break;
    case 4:  // Nell among the flowers, and a butterfly visiting them
      land(cr, {.sky = Sky::Morning, .village = false, .windmill = false}, m);
      for (int i = 0; i < 7; ++i)
        drawFlower(cr, 300 + i * 32, 330, 2.0, i % 2 ? pal::rose : pal::sun, m.wave(0.16, 2.2, i * 0.8));
      if (!m.rest())
        butterfly(cr, 390 + m.across(200), 230 + m.wave(30, 1.9), 2.2, 0.5 + 0.5 * std::sin(m.t * 19), pal::lilac);
      drawFriend(cr, F::Nell, 200, 350, 1.9, Pose::Wave, false, lively(m, 0.4, 0.5, 5));
      break;
    default: {  // in the kitchen: Bo tosses the top pancake, or Nell's fruit hops on its plate
      drawKitchen(cr, kW, kH, m);
      bool pancakes = n == 5;
      roundRect(cr, 280, 230, 160, 16, 8);
      shade(cr, pancakes ? pal::stone : pal::white);
      double landing = 0;  // how recently the tossed pancake came down
      if (pancakes) {
        for (int i = 0; i < 3; ++i) {
          ellipse(cr, 360, 225 - i * 12, 60, 12);
          shade(cr, hex(0xf1b45e));
        }
        // the top one goes up, turns over and lands, the butter still on it
        double up = 0, face = 1;
        if (!m.rest()) {
          const double cycle = std::fmod(m.t + 1.2, 2.6) / 2.6, k = std::min(1.0, cycle / 0.45);
          up = 80 * std::sin(M_PI * k);
          face = std::cos(2 * M_PI * k);
          landing = cycle >= 0.45 ? 1 - std::min(1.0, (cycle - 0.45) / 0.2) : 0;
        }
        const double ry = 12 * std::max(0.12, std::abs(face));
        ellipse(cr, 360, 189 - up, 60, ry);
        shade(cr, face >= 0 ? hex(0xf1b45e) : hex(0xd9953f));
        if (face > 0.2) {
          ellipse(cr, 360, 189 - up - 9 * face, 22, 8 * face);
          shade(cr, pal::cream);
        }
        puffs(cr, m, 330, 176, 1.2, pal::white);
        puffs(cr, {.t = m.t + 1.4, .length = m.length}, 392, 178, 1.0, pal::white);
      } else {
        // the fruit hops along the plate, one after another
        const Rgb fruit[] = {pal::red, pal::sun, pal::leaf, pal::orange, pal::plum};
        for (int i = 0; i < 9; ++i) {
          const double hop = m.rest() ? 0 : 16 * std::pow(std::max(0.0, std::sin(m.t * 4 - i * 0.7)), 3);
          circle(cr, 305 + (i % 5) * 26, 212 - (i / 5) * 20 - hop, 13);
          shade(cr, fruit[i % 5]);
        }
      }
      Gesture cook = lively(m, pancakes ? 0.6 : 1.6, 0.5, 0);
      cook.hop = 8 * landing;
      drawFriend(cr, pancakes ? F::Bo : F::Nell, 180, 360, 2.2, Pose::Wave, false, cook);
      break;
    }
  }
}

}  // namespace art
