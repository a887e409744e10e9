/*
 * Turns a clip's time into movement: some functions return numbers or a Gesture for the caller to
 * pass on to its drawing, others paint straight onto the cairo context. Nothing is remembered
 * between calls, so a frame follows from its arguments alone. Functions given a Moment test for
 * rest first and return a neutral value or paint nothing; butterfly gets no Moment, so its caller
 * decides when to show it.
 */
#include "tools/assetgen/scene_motion.h"

#include <algorithm>
#include <cmath>

namespace art {

Spot through(const Spot& a, const Spot& b, const Spot& c, double k) {
  // a quadratic curve whose middle is b: its control point lies beyond b
  auto along = [k](double p, double q, double r) {
    // Solved so that k = 0.5 gives exactly q: for p = 0, q = 10, r = 0 the control is 20, and half
    // of it is 10.
    const double control = 2 * q - (p + r) / 2;
    return (1 - k) * (1 - k) * p + 2 * k * (1 - k) * control + k * k * r;
  };
  return {along(a.x, b.x, c.x), along(a.y, b.y, c.y), along(a.scale, b.scale, c.scale),
          along(a.tilt, b.tilt, c.tilt)};
}

Gesture lively(const Moment& m, double phase, double arm, double hop) {
  if (m.rest()) return {};
  // a wave goes out from the head and back, never across the face
  return {.hop = m.bounce(hop, 0.55, phase),
          .swing = arm * 0.35 + m.wave(arm * 0.65, 0.9, phase),
          .sway = m.wave(0.04, 2.3, phase),
          .blink = m.blink(phase)};
}

Gesture pecking(const Moment& m, double phase) {
  if (m.rest()) return {};
  const double down = std::max(0.0, std::sin(2 * M_PI * m.t / 1.7 + phase));
  // The high power keeps the head still between quick dips: down = 0.5 gives only about 0.012. As
  // the power is even, the clamp above is needed, or the sine's negative half would peck too.
  return {.swing = 0.75 * std::pow(down, 6)};
}

Gesture underWay(const Moment& m, double phase) {
  if (m.rest()) return {};
  return {.hop = m.bounce(2.5, 0.7, phase), .swing = 16 * m.t, .sway = m.wave(0.035, 3.1, phase),
          .blink = m.blink(phase)};
}

double pop(const Moment& m, double at) {
  if (m.rest()) return 1;
  const double x = std::clamp((m.t - at) / 0.45, 0.0, 1.0);
  if (x <= 0) return 0;
  // the usual "back" easing: a tenth past its size, then settling
  constexpr double kBack = 1.70158;
  // Halfway, at x = 0.5, this is already about 1.09; at x = 1 it is exactly 1.
  return 1 + (kBack + 1) * std::pow(x - 1, 3) + kBack * std::pow(x - 1, 2);
}

void puffs(cairo_t* cr, const Moment& m, double x, double y, double s, Rgb colour) {
  if (m.rest()) return;
  constexpr int kPuffs = 5;
  constexpr double kLife = 3.0;
  for (int i = 0; i < kPuffs; ++i) {
    // Ages are staggered by a fifth of a life, so at t = 0 they run 0, 0.2 up to 0.8 and the
    // column is already formed.
    const double age = std::fmod(m.t + i * kLife / kPuffs, kLife) / kLife;
    circle(cr, x + 6 * s * std::sin(age * 5 + i) + 10 * s * age, y - 46 * s * age, (3 + 7 * age) * s);
    // Fully faded at age 1, so the jump back to the start doesn't show.
    flat(cr, colour, 0.7 * (1 - age));
  }
}

void sleepyZs(cairo_t* cr, const Moment& m, double x, double y, double s) {
  if (m.rest()) return;
  constexpr double kLife = 2.4;
  for (int i = 0; i < 3; ++i) {
    const double age = std::fmod(m.t + i * kLife / 3, kLife) / kLife;
    const double zx = x + 14 * s * age + 3 * s * std::sin(age * 6), zy = y - 36 * s * age, h = (2.5 + 3 * age) * s;
    cairo_move_to(cr, zx - h, zy - h);
    cairo_line_to(cr, zx + h, zy - h);
    cairo_line_to(cr, zx - h, zy + h);
    cairo_line_to(cr, zx + h, zy + h);
    cairo_set_line_width(cr, 1.4 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Zero at both ends of a life, so each z fades in as well as out.
    setColour(cr, pal::white, 0.9 * std::sin(M_PI * age));
    cairo_stroke(cr);
  }
}

void ripples(cairo_t* cr, const Moment& m, double cx, double cy, double s) {
  if (m.rest()) return;
  constexpr double kLife = 2.2;
  for (int i = 0; i < 3; ++i) {
    const double age = std::fmod(m.t + i * kLife / 3, kLife) / kLife;
    ellipse(cr, cx, cy, (6 + 34 * age) * s, (1.5 + 7 * age) * s);
    cairo_set_line_width(cr, 1.4);
    setColour(cr, pal::white, 0.8 * (1 - age));
    cairo_stroke(cr);
  }
}

void butterfly(cairo_t* cr, double x, double y, double s, double flap, Rgb wings) {
  Placed at(cr, x, y, s);
  // The floor keeps folded wings a sliver wide: flap 0.9 and 1 both give 0.2.
  const double open = std::max(0.2, 1 - flap);
  for (int side = -1; side <= 1; side += 2) {
    ellipse(cr, side * 5 * open, -3, 5 * open, 6);
    shade(cr, wings, 0.8);
    ellipse(cr, side * 4 * open, 4, 3.5 * open, 4);
    shade(cr, lighten(wings, 0.3), 0.8);
  }
  ellipse(cr, 0, 0, 1.4, 6);
  dark(cr);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 0, -5);
    cairo_line_to(cr, side * 3, -10);
  }
  outline(cr, 0.6);
}

}  // namespace art
