#pragma once
// Whole pictures of Pebbleby: the landscape every screen shares, the fourteen story pages,
// the five puzzle pictures and the backgrounds of the video screens. Each is composed in a
// 570 x 360 frame and scaled to cover the size asked for. The story pages and the video
// scenes also play out in the clips: drawn at a moment of a clip they move, and at rest (no
// moment given) they are the pictures.

#include <cairo.h>

#include "tools/assetgen/motion.h"

namespace art {

void drawMenuBackground(cairo_t* cr, double w, double h);
void drawStoryPage(cairo_t* cr, double w, double h, int page, const Moment& at = {});  // 1..14
void drawPuzzlePicture(cairo_t* cr, double w, double h, int n);  // 1..5
void drawTrainingBackground(cairo_t* cr, double w, double h);
void drawKitchen(cairo_t* cr, double w, double h, const Moment& at = {});
// A scene from the friends' videos: training 1..4, cooking 5..6.
void drawVideoScene(cairo_t* cr, double w, double h, int n, const Moment& at = {});

}  // namespace art
