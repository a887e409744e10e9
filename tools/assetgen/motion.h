#pragma once
// Movement for the clips. The pictures are drawn at rest and a clip's frames at moments of
// the clip; every movement below is exactly nothing at rest, so a picture stays the same
// pixel for pixel when its scene learns to move.

#include <algorithm>
#include <cmath>

namespace art {

// How one figure moves in one frame; the default is the figure at rest.
struct Gesture {
  double hop = 0;      // the body lifted off its shadow, in the figure's own units
  double swing = 0;    // raised arms, wings, a head or a tail turned by this, in radians
  double sway = 0;     // the whole figure leaning about its feet, in radians
  double step = 0;     // -1..1: the left (negative) or the right foot lifted, as in a walk
  bool blink = false;  // eyes shut for a moment
};

// A moment of a clip; the default is no moment at all: the still picture.
struct Moment {
  double t = 0;       // seconds since the clip began
  double length = 0;  // the clip's length in seconds; 0 for a still

  bool rest() const { return length <= 0; }
  // 0 at the start of the clip, 1 at its end.
  double progress() const { return rest() ? 0 : std::clamp(t / length, 0.0, 1.0); }
  // A to and fro of the amplitude, once every period seconds.
  double wave(double amplitude, double period, double phase = 0) const {
    return rest() ? 0 : amplitude * std::sin(2 * M_PI * t / period + phase);
  }
  // Hops of the height, one every period seconds, landing softly.
  double bounce(double height, double period, double phase = 0) const {
    return rest() ? 0 : height * std::abs(std::sin(M_PI * t / period + phase));
  }
  // Shut for a sixth of a second every few seconds; the phase puts each figure at its own time.
  bool blink(double phase) const {
    if (rest()) return false;
    const double every = 2.9 + std::fmod(phase * 0.37, 0.8);
    return std::fmod(t + phase, every) > every - 0.17;
  }
  // Goes smoothly from 0 to 1 while the clip's progress runs from `from` to `to`.
  double ease(double from, double to) const {
    if (rest()) return 0;
    const double x = std::clamp((progress() - from) / (to - from), 0.0, 1.0);
    return x * x * (3 - 2 * x);
  }
  // As ease, but 1 at rest: the picture shows where the movement ends.
  double arrive(double from, double to) const { return rest() ? 1 : ease(from, to); }
  // A steady journey of span units over the clip, passing its place in the picture halfway.
  double across(double span) const { return rest() ? 0 : span * (progress() - 0.5); }
  // A walking figure: a small bounce and its feet lifted in turn, `pace` steps a second.
  Gesture walk(double pace, double phase = 0) const {
    if (rest()) return {};
    const double s = std::sin(M_PI * t * pace + phase);
    return {.hop = 2.5 * std::abs(s), .step = s};
  }
};

}  // namespace art
