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
// Both arms from the shoulders at shoulderY, placed for the pose, each with its hand.
void arms(cairo_t* cr, Pose pose, double shoulderY, Rgb sleeve, Rgb hand);
// Both legs and shoes, standing or folded for sitting and sleeping.
void legs(cairo_t* cr, Pose pose, Rgb legColour, Rgb shoe);
// How far the body sinks when the pose sits or sleeps.
double bodyDrop(Pose pose);

}  // namespace art::parts
