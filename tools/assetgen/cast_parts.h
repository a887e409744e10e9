#pragma once
// The pieces the cast's figures are built from, in a figure's own frame (feet at the origin,
// about 100 units tall): soft blobs, tubes for arms and legs, faces, and arms and legs set
// in a pose.

#include <cairo.h>

#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"

namespace art::parts {

struct Disc {
  double x, y, r;
};

// Overlapping discs read as one shape: outline pass first, then the fill covers the inner lines.
void blob(cairo_t* cr, const std::vector<Disc>& discs, Rgb c, double line = kLine);
// A rounded tube (arm, leg, rope): ink rim, then the colour inside.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c);
// Two eyes (closed when asleep) spread either side of (cx, cy), rosy cheeks and a smile.
void face(cairo_t* cr, double cx, double cy, bool asleep, double spread = 6.5);
// Where the hand of one arm (side -1 left, 1 right) is, as arms() draws it.
Point handAt(Pose pose, double shoulderY, int side, double swing = 0);
// Both arms from the shoulders at shoulderY, placed for the pose, each with its hand; raised
// arms turned outwards by swing (radians), as in a wave.
void arms(cairo_t* cr, Pose pose, double shoulderY, Rgb sleeve, Rgb hand, double swing = 0);
// Both legs and shoes, standing or folded for sitting and sleeping; a standing figure lifts
// its left (step < 0) or right foot by up to 5 units.
void legs(cairo_t* cr, Pose pose, Rgb legColour, Rgb shoe, double step = 0);
// Turns the frame by angle about (x, y); with no angle it leaves the frame exactly as it was,
// so that a figure at rest keeps every pixel of its picture.
void turnAbout(cairo_t* cr, double x, double y, double angle);
// How far the body sinks when the pose sits or sleeps.
double bodyDrop(Pose pose);

}  // namespace art::parts
