#pragma once
// How the scenes move in the clips: the cast's idling, pecking and flying, props carried
// along curves, and the things only a moving picture shows (smoke, sleepy z's, ripples, a
// butterfly). Each is nothing at rest, so the still pictures keep every pixel.

#include <cairo.h>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/motion.h"

namespace art {

// Where a prop is in one frame: its place, size and tilt.
struct Spot {
  double x, y, scale, tilt;
};
// Along a smooth curve from a through b (at k = 0.5) to c, k in 0..1.
Spot through(const Spot& a, const Spot& b, const Spot& c, double k);

// A figure idling: raised arms waving by up to arm radians, hops of up to hop units, a lean
// and a blink now and then; phase sets each figure apart.
Gesture lively(const Moment& m, double phase, double arm = 0.35, double hop = 0);
// A hen pecking at the grass now and then.
Gesture pecking(const Moment& m, double phase);
// The airship under way: its propeller turning, a gentle pitch, the crew bobbing.
Gesture underWay(const Moment& m, double phase);
// 0 until `at` seconds into the clip, then springing up a little past 1 and settling; 1 at rest.
double pop(const Moment& m, double at);

// Soft puffs rising from (x, y), growing and fading (chimney smoke, steam).
void puffs(cairo_t* cr, const Moment& m, double x, double y, double s, Rgb colour);
// Little z's floating up from a sleeper at (x, y).
void sleepyZs(cairo_t* cr, const Moment& m, double x, double y, double s);
// Rings spreading on still water round (cx, cy).
void ripples(cairo_t* cr, const Moment& m, double cx, double cy, double s);
// A butterfly centred on (x, y); flap 0..1 folds its wings.
void butterfly(cairo_t* cr, double x, double y, double s, double flap, Rgb wings);

}  // namespace art
