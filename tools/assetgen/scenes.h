#pragma once
// Whole pictures of Pebbleby: the landscape every screen shares, the fourteen story pages,
// the five puzzle pictures and the backgrounds of the video screens. Each is composed in a
// 570 x 360 frame and scaled to cover the size asked for.

#include <cairo.h>

namespace art {

void drawMenuBackground(cairo_t* cr, double w, double h);
void drawStoryPage(cairo_t* cr, double w, double h, int page);  // 1..14
void drawPuzzlePicture(cairo_t* cr, double w, double h, int n);  // 1..5
void drawTrainingBackground(cairo_t* cr, double w, double h);
void drawKitchen(cairo_t* cr, double w, double h);
// A scene from the friends' videos, for a thumbnail: training 1..4, cooking 5..6.
void drawVideoScene(cairo_t* cr, double w, double h, int n);

}  // namespace art
