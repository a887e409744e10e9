#include "tools/assetgen/scenes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"

namespace art {

namespace {

constexpr double kW = 570, kH = 360;

enum class Sky { Day, Morning, Sunset, Night, Rain };

struct Land {
  Sky sky = Sky::Day;
  bool village = true;
  bool windmill = true;
  bool sea = false;
  bool lake = false;
  bool rainbow = false;
  bool sunOrMoon = true;
  int clouds = 3;
  double villageX = 0;  // shifts the village along the hill
};

// Scales the canonical frame to cover w x h, centred.
void cover(cairo_t* cr, double w, double h) {
  double s = std::max(w / kW, h / kH);
  cairo_translate(cr, (w - kW * s) / 2, (h - kH * s) / 2);
  cairo_scale(cr, s, s);
}

void gradientRect(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

bool night(const Land& l) { return l.sky == Sky::Night; }

Rgb tint(const Land& l, Rgb c) {
  switch (l.sky) {
    case Sky::Night: return mix(c, pal::navy, 0.55);
    case Sky::Sunset: return mix(c, hex(0xf29a7a), 0.18);
    case Sky::Rain: return mix(c, hex(0x8a9bb0), 0.25);
    default: return c;
  }
}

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
    case Sky::Rain: gradientRect(cr, 0, 0, kW, kH, hex(0x9fb2c6), hex(0xe4eaf0)); break;
  }
  if (night(l)) {
    for (int i = 0; i < 60; ++i) {
      double x = std::fmod(i * 97.31, kW), y = std::fmod(i * 53.77, 220.0);
      double r = 0.6 + std::fmod(i * 0.37, 1.2);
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
    else if (l.sky != Sky::Rain)
      drawSun(cr, 500, 58, 20);
  }
  if (l.rainbow) drawRainbow(cr, 300, 250, 200, 11, 0.75);
  for (int i = 0; i < l.clouds; ++i) {
    double x = 60 + i * 170 + (i % 2) * 40, y = 50 + (i % 3) * 30;
    drawCloud(cr, x, y, 1.2 - 0.15 * (i % 3), night(l) ? 0.35 : 1);
  }
}

void hills(cairo_t* cr, const Land& l) {
  wave(cr, 215, 10, 60, 0.5);
  shade(cr, tint(l, hex(0xcfeab3)), 0);
  if (l.sea) {
    gradientRect(cr, -10, 232, kW + 20, kH, tint(l, hex(0x7fc8e0)), tint(l, hex(0x3f8fc0)));
    for (int i = 0; i < 14; ++i) {
      double x = 20 + i * 40, y = 250 + (i % 4) * 22;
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
    const Rgb roofs[] = {pal::coral, pal::teal, pal::red, pal::blue, pal::plum};
    for (int i = 0; i < 6; ++i) {
      double x = 40 + l.villageX + i * 62 + (i % 2) * 12;
      double y = 244 + 12 * std::sin(x / 75 + 2.1) + 4;
      if (l.windmill && i == 3) {
        drawWindmill(cr, x + 8, y, 0.62, 0.4);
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
      drawFlower(cr, x, y, 0.55, petals[i % 4]);
    }
  }
}

void rain(cairo_t* cr) {
  cairo_set_line_width(cr, 1.2);
  setColour(cr, hex(0x5d7fa8), 0.55);
  for (int i = 0; i < 120; ++i) {
    double x = std::fmod(i * 47.3, kW + 40) - 20, y = std::fmod(i * 31.7, kH);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - 3, y + 9);
  }
  cairo_stroke(cr);
}

void nightVeil(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kW, kH);
  setColour(cr, pal::navy, 0.22);
  cairo_fill(cr);
}

void land(cairo_t* cr, const Land& l) {
  sky(cr, l);
  hills(cr, l);
}

void bunting(cairo_t* cr, double x0, double y0, double x1, double y1, double sag) {
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, (x0 + x1) / 2, y0 + sag, (x0 + x1) / 2, y1 + sag, x1, y1);
  outline(cr, 1);
  const Rgb flags[] = {pal::coral, pal::sun, pal::teal, pal::lilac, pal::leaf};
  int n = static_cast<int>((x1 - x0) / 22);
  for (int i = 1; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    double x = x0 + (x1 - x0) * t;
    double y = (1 - t) * (1 - t) * (1 - t) * y0 + 3 * (1 - t) * (1 - t) * t * (y0 + sag) +
               3 * (1 - t) * t * t * (y1 + sag) + t * t * t * y1;
    cairo_move_to(cr, x - 6, y);
    cairo_line_to(cr, x + 6, y);
    cairo_line_to(cr, x, y + 13);
    cairo_close_path(cr);
    shade(cr, flags[i % 5], 1);
  }
}

void tent(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, -45, 0);
  cairo_line_to(cr, 0, -60);
  cairo_line_to(cr, 45, 0);
  cairo_close_path(cr);
  shade(cr, pal::orange);
  cairo_move_to(cr, -12, 0);
  cairo_line_to(cr, 0, -40);
  cairo_line_to(cr, 12, 0);
  cairo_close_path(cr);
  shade(cr, hex(0x6b3f2a));
  cairo_restore(cr);
}

void blanket(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx - 80, cy + 18);
  cairo_line_to(cr, cx - 60, cy - 14);
  cairo_line_to(cr, cx + 70, cy - 14);
  cairo_line_to(cr, cx + 90, cy + 18);
  cairo_close_path(cr);
  shade(cr, pal::coral);
  for (int i = -3; i <= 3; ++i) {
    cairo_move_to(cr, cx + i * 20 - 2, cy - 14);
    cairo_line_to(cr, cx + i * 24 + 4, cy + 18);
  }
  cairo_set_line_width(cr, 3);
  setColour(cr, pal::white, 0.7);
  cairo_stroke(cr);
  // basket and fruit
  roundRect(cr, cx - 10, cy - 26, 30, 20, 5);
  shade(cr, pal::wood);
  cairo_arc(cr, cx + 5, cy - 26, 11, M_PI, 2 * M_PI);
  outline(cr, 2);
  circle(cr, cx + 40, cy - 2, 6);
  shade(cr, pal::red, 1.1);
  circle(cr, cx + 52, cy, 5);
  shade(cr, pal::leaf, 1.1);
}

void umbrella(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy + r * 1.1);
  outline(cr, 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
  for (int i = 3; i >= 0; --i) {
    double x0 = cx - r + (i + 1) * r / 2, x1 = cx - r + i * r / 2;
    cairo_curve_to(cr, x0 - r / 8, cy - r / 8, x1 + r / 8, cy - r / 8, x1, cy);
  }
  cairo_close_path(cr);
  shade(cr, pal::teal);
}

void fire(cairo_t* cr, double x, double y) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y - 10, 2, x, y - 10, 60);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.75, 0.3, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.75, 0.3, 0);
  cairo_set_source(cr, g);
  circle(cr, x, y - 10, 60);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (int side = -1; side <= 1; side += 2) {
    roundRect(cr, x - 16, y - 4 + side * 0, 32, 6, 3);
  }
  shade(cr, pal::bark, 1);
  cairo_move_to(cr, x - 10, y - 3);
  cairo_curve_to(cr, x - 12, y - 16, x - 2, y - 18, x, y - 30);
  cairo_curve_to(cr, x + 4, y - 18, x + 12, y - 16, x + 10, y - 3);
  cairo_close_path(cr);
  shade(cr, pal::orange, 1.2);
  cairo_move_to(cr, x - 5, y - 3);
  cairo_curve_to(cr, x - 6, y - 10, x, y - 12, x, y - 18);
  cairo_curve_to(cr, x + 2, y - 12, x + 6, y - 10, x + 5, y - 3);
  cairo_close_path(cr);
  flat(cr, pal::sun);
}

void bigTree(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, -12, 0);
  cairo_curve_to(cr, -8, -40, -10, -80, -6, -120);
  cairo_line_to(cr, 6, -120);
  cairo_curve_to(cr, 10, -80, 8, -40, 12, 0);
  cairo_close_path(cr);
  shade(cr, pal::bark);
  cairo_restore(cr);
  drawTree(cr, x, y - 70 * s, 3.2 * s, pal::leaf);
}

using Actors = std::function<void(cairo_t*)>;

void page(cairo_t* cr, const Land& l, const Actors& actors, bool veil = false) {
  land(cr, l);
  // the control bar covers the bottom 40 units: the actors stand above it
  cairo_save(cr);
  cairo_translate(cr, 0, -32);
  actors(cr);
  cairo_restore(cr);
  if (veil) nightVeil(cr);
}

void deflatedAirship(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx - 70, cy);
  cairo_curve_to(cr, cx - 66, cy - 26, cx - 30, cy - 20, cx - 20, cy - 30);
  cairo_curve_to(cr, cx - 4, cy - 44, cx + 26, cy - 30, cx + 34, cy - 22);
  cairo_curve_to(cr, cx + 50, cy - 28, cx + 72, cy - 12, cx + 70, cy);
  cairo_close_path(cr);
  shade(cr, pal::cream);
  for (double k : {-44.0, -8.0, 28.0}) {
    cairo_move_to(cr, cx + k, cy);
    cairo_curve_to(cr, cx + k - 4, cy - 14, cx + k + 8, cy - 24, cx + k + 4, cy - 32);
    cairo_line_to(cr, cx + k + 16, cy - 32);
    cairo_curve_to(cr, cx + k + 20, cy - 22, cx + k + 10, cy - 12, cx + k + 16, cy);
    cairo_close_path(cr);
    flat(cr, pal::coral, 0.9);
  }
  cairo_move_to(cr, cx - 70, cy);
  cairo_curve_to(cr, cx - 66, cy - 26, cx - 30, cy - 20, cx - 20, cy - 30);
  cairo_curve_to(cr, cx - 4, cy - 44, cx + 26, cy - 30, cx + 34, cy - 22);
  cairo_curve_to(cr, cx + 50, cy - 28, cx + 72, cy - 12, cx + 70, cy);
  outline(cr);
  roundRect(cr, cx + 40, cy - 14, 36, 14, 5);
  shade(cr, pal::wood);
}

// The pages' clip thumbnails sit low on the right (low on the left on pages 1, 10 and 11,
// low in the middle on page 14), so each page tells its story in the space left free.
void storyScene(cairo_t* cr, int n) {
  using F = Friend;
  switch (n) {
    case 1:  // a morning in Pebbleby: the friends in front of Mina's house
      page(cr, {Sky::Morning, true, true, false, false, false, true, 3, -10}, [](cairo_t* c) {
        drawHouse(c, 470, 318, 2.3, pal::cream, pal::coral);
        drawTree(c, 555, 322, 1.6);
        drawFriend(c, F::Mina, 255, 346, 1.0, Pose::Wave);
        drawFriend(c, F::Tomo, 315, 348, 1.02, Pose::Stand);
        drawFriend(c, F::Bo, 375, 350, 0.94, Pose::Wave, true);
        drawFriend(c, F::Lulu, 430, 350, 0.88, Pose::Stand, true);
      });
      break;
    case 2:  // an old airship folded in the barn
      page(cr, {Sky::Day, true, false}, [](cairo_t* c) {
        drawBarn(c, 175, 325, 2.4);
        deflatedAirship(c, 180, 330);
        drawFriend(c, F::Tomo, 60, 348, 0.95, Pose::Cheer);
        drawFriend(c, F::Mina, 300, 348, 0.95, Pose::Wave, true);
        drawFriend(c, F::Bo, 355, 350, 0.88, Pose::Stand, true);
      });
      break;
    case 3:  // painting the airship
      page(cr, {Sky::Day}, [](cairo_t* c) {
        drawAirship(c, 215, 272, 2.1);
        drawPaintPot(c, 110, 346, 1.7, pal::coral);
        drawPaintPot(c, 140, 350, 1.5, pal::teal);
        drawPaintPot(c, 330, 350, 1.6, pal::sun);
        drawFriend(c, F::Lulu, 60, 350, 0.9, Pose::Wave);
        drawFriend(c, F::Tomo, 365, 350, 0.95, Pose::Cheer, true);
      });
      break;
    case 4:  // lift-off over the village
      page(cr, {Sky::Day, true, true, false, false, false, true, 2, 20}, [](cairo_t* c) {
        drawAirship(c, 230, 200, 2.4, false, true);
        for (int i = 0; i < 3; ++i) drawBird(c, 380 + i * 18, 150 + (i % 2) * 10, 1.4);
      });
      break;
    case 5:  // over the fields and the windmill
      page(cr, {Sky::Day, false, false}, [](cairo_t* c) {
        drawWindmill(c, 95, 340, 2.2, 0.2);
        drawAirship(c, 260, 190, 2.2, false, true);
        for (int i = 0; i < 5; ++i) drawBird(c, 180 + i * 16, 270 + (i % 2) * 8, 1.2);
      });
      break;
    case 6:  // among the clouds
      page(cr, {Sky::Day, false, false, false, false, false, true, 5}, [](cairo_t* c) {
        drawCloud(c, 90, 270, 2.6);
        drawCloud(c, 300, 310, 3.0);
        drawAirship(c, 220, 200, 2.2, true, true);
        for (int i = 0; i < 4; ++i) drawBird(c, 70 + i * 20, 170 + (i % 2) * 10, 1.4);
      });
      break;
    case 7:  // a kite caught in the tall tree
      page(cr, {Sky::Day}, [](cairo_t* c) {
        bigTree(c, 150, 345, 1.05);
        drawKite(c, 195, 170, 1.7);
        drawAirship(c, 320, 200, 1.6, false, true);
        drawFriend(c, F::Tomo, 60, 350, 0.95, Pose::Cheer);
      });
      break;
    case 8:  // a picnic by the lake
      page(cr, {Sky::Day, false, false, false, true}, [](cairo_t* c) {
        drawAirship(c, 440, 175, 1.3);
        blanket(c, 190, 335);
        drawFriend(c, F::Bo, 130, 340, 0.85, Pose::Sit);
        drawFriend(c, F::Lulu, 190, 338, 0.8, Pose::Sit);
        drawFriend(c, F::Mina, 250, 340, 0.82, Pose::Sit, true);
        drawFriend(c, F::Tomo, 320, 350, 0.92, Pose::Wave, true);
      });
      break;
    case 9:  // a shower, then a rainbow
      page(cr, {Sky::Rain, true, true, false, false, true, false, 4}, [](cairo_t* c) {
        rain(c);
        umbrella(c, 190, 255, 85);
        drawFriend(c, F::Mina, 160, 348, 0.92, Pose::Stand);
        drawFriend(c, F::Bo, 228, 350, 0.86, Pose::Wave, true);
        drawFriend(c, F::Lulu, 90, 350, 0.8, Pose::Cheer);
      });
      break;
    case 10:  // flying home into the sunset
      page(cr, {Sky::Sunset, false, false}, [](cairo_t* c) {
        drawAirship(c, 400, 200, 2.1, true, true);
        for (int i = 0; i < 4; ++i) drawBird(c, 280 + i * 16, 150 + (i % 2) * 8, 1.2);
      });
      break;
    case 11:  // camping under the stars
      page(cr, {Sky::Night, false, false}, [](cairo_t* c) {
        tent(c, 480, 335, 1.4);
        fire(c, 380, 342);
        drawFriend(c, F::Tomo, 320, 344, 0.82, Pose::Sit);
        drawFriend(c, F::Lulu, 430, 348, 0.76, Pose::Sit, true);
        drawAirship(c, 300, 190, 1.2);
      });
      break;
    case 12:  // the lighthouse and the owl show the way
      page(cr, {Sky::Night, false, false, true, false, false, true, 1}, [](cairo_t* c) {
        drawLighthouse(c, 420, 300, 1.9, true);
        drawOwl(c, 422, 118, 1.1);
        drawAirship(c, 190, 200, 1.9, true, true);
      });
      break;
    case 13:  // home again: lanterns and a welcome
      page(cr, {Sky::Sunset, true, true, false, false, false, false, 2}, [](cairo_t* c) {
        bunting(c, 20, 200, 550, 190, 50);
        for (int i = 0; i < 5; ++i) drawLantern(c, 80 + i * 100, 262 - (i % 2) * 10, 1.1, i % 2 ? pal::coral : pal::sun);
        drawFriend(c, F::Mina, 70, 348, 0.95, Pose::Cheer);
        drawFriend(c, F::Tomo, 140, 350, 0.98, Pose::Cheer);
        drawFriend(c, F::Bo, 210, 352, 0.9, Pose::Cheer, true);
        drawFriend(c, F::Lulu, 275, 352, 0.85, Pose::Cheer, true);
      });
      break;
    default:  // goodnight, Pebbleby
      page(cr, {Sky::Night, true, false, false, false, false, true, 1}, [](cairo_t* c) {
        drawHouse(c, 90, 335, 2.3, pal::cream, pal::coral, true);
        drawFriend(c, F::Bo, 60, 350, 0.78, Pose::Sleep);
        drawFriend(c, F::Lulu, 125, 350, 0.72, Pose::Sleep);
        drawAirship(c, 470, 250, 1.6, true);
      });
      break;
  }
}

}  // namespace

void drawMenuBackground(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  cover(cr, w, h);
  Land l{Sky::Day, true, true, false, false, false, true, 3, -20};
  land(cr, l);
  // a soft vignette keeps the edges calm under the controls
  cairo_pattern_t* g = cairo_pattern_create_radial(kW / 2, kH / 2, 150, kW / 2, kH / 2, 360);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.15, 0.35, 0.18);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void drawStoryPage(cairo_t* cr, double w, double h, int n) {
  cairo_save(cr);
  cover(cr, w, h);
  storyScene(cr, n);
  cairo_restore(cr);
}

void drawPuzzlePicture(cairo_t* cr, double w, double h, int n) {
  using F = Friend;
  cairo_save(cr);
  cover(cr, w, h);
  switch (n) {
    case 1:
      land(cr, {Sky::Morning});
      drawFriend(cr, F::Mina, 170, 335, 1.05, Pose::Wave);
      drawFriend(cr, F::Tomo, 245, 338, 1.08, Pose::Stand);
      drawFriend(cr, F::Bo, 320, 340, 1.0, Pose::Cheer, true);
      drawFriend(cr, F::Lulu, 395, 342, 0.95, Pose::Wave, true);
      break;
    case 2:
      land(cr, {Sky::Day, false, false});
      drawWindmill(cr, 410, 335, 2.3, 0.5);
      drawAirship(cr, 220, 160, 2.6, false, true);
      break;
    case 3:
      land(cr, {Sky::Day, false, false, false, true});
      blanket(cr, 280, 320);
      drawFriend(cr, F::Bo, 220, 330, 0.9, Pose::Sit);
      drawFriend(cr, F::Lulu, 290, 326, 0.85, Pose::Sit);
      drawFriend(cr, F::Mina, 360, 330, 0.88, Pose::Sit, true);
      drawAirship(cr, 430, 150, 1.4);
      break;
    case 4:
      land(cr, {Sky::Day, true, true, false, false, true, true, 2});
      drawFriend(cr, F::Tomo, 230, 338, 1.0, Pose::Cheer);
      drawFriend(cr, F::Lulu, 320, 340, 0.92, Pose::Cheer, true);
      break;
    default:
      land(cr, {Sky::Night, true, false, false, false, false, true, 1});
      for (int i = 0; i < 4; ++i) drawLantern(cr, 130 + i * 100, 240 - (i % 2) * 16, 1.5, i % 2 ? pal::coral : pal::sun);
      drawAirship(cr, 260, 140, 2.2, true, true);
      break;
  }
  cairo_restore(cr);
}

void drawTrainingBackground(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  cover(cr, w, h);
  land(cr, {Sky::Morning, false, false, false, false, false, true, 4});
  bunting(cr, -10, 40, 580, 40, 40);
  cairo_restore(cr);
}

void drawKitchen(cairo_t* cr, double w, double h) {
  cairo_save(cr);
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
  cairo_save(cr);
  roundRect(cr, 370, 60, 150, 110, 12);
  cairo_clip(cr);
  cairo_translate(cr, 370, 40);
  cairo_scale(cr, 0.3, 0.4);
  land(cr, {Sky::Day});
  cairo_restore(cr);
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
  bunting(cr, -10, 20, 580, 20, 30);
  cairo_restore(cr);
}

void drawVideoScene(cairo_t* cr, double w, double h, int n) {
  using F = Friend;
  cairo_save(cr);
  cover(cr, w, h);
  switch (n) {
    case 1:
      land(cr, {Sky::Day, false, false});
      drawKite(cr, 330, 120, 3.5);
      drawFriend(cr, F::Mina, 250, 350, 2.0, Pose::Cheer);
      break;
    case 2:
      land(cr, {Sky::Day});
      drawAirship(cr, 360, 190, 2.4);
      drawFriend(cr, F::Tomo, 180, 350, 2.0, Pose::Wave);
      break;
    case 3:
      land(cr, {Sky::Day, false, false, false, true});
      blanket(cr, 330, 330);
      drawFriend(cr, F::Bo, 250, 350, 2.0, Pose::Wave);
      break;
    case 4:
      land(cr, {Sky::Morning, false, false});
      for (int i = 0; i < 7; ++i) drawFlower(cr, 300 + i * 32, 330, 2.0, i % 2 ? pal::rose : pal::sun);
      drawFriend(cr, F::Lulu, 200, 350, 1.9, Pose::Wave);
      break;
    default: {
      drawKitchen(cr, kW, kH);
      bool pancakes = n == 5;
      roundRect(cr, 280, 230, 160, 16, 8);
      shade(cr, pancakes ? pal::stone : pal::white);
      if (pancakes) {
        for (int i = 0; i < 4; ++i) {
          ellipse(cr, 360, 225 - i * 12, 60, 12);
          shade(cr, hex(0xf1b45e));
        }
        ellipse(cr, 360, 180, 22, 8);
        shade(cr, pal::cream);
      } else {
        const Rgb fruit[] = {pal::red, pal::sun, pal::leaf, pal::orange, pal::plum};
        for (int i = 0; i < 9; ++i) {
          circle(cr, 305 + (i % 5) * 26, 212 - (i / 5) * 20, 13);
          shade(cr, fruit[i % 5]);
        }
      }
      drawFriend(cr, pancakes ? F::Bo : F::Lulu, 180, 360, 2.2, Pose::Wave);
      break;
    }
  }
  cairo_restore(cr);
}

}  // namespace art
