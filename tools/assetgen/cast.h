#pragma once
// The small cast of the whole app, and the pieces of their world: the four friends of
// Pebbleby (Mina, Tomo, Bo the bear cub and Lulu the rabbit), their airship and the village.
// Every figure is drawn with its feet (or its centre, for things in the air) at the origin
// passed in, about 100 units tall at scale 1.

#include <cairo.h>

#include "tools/assetgen/canvas.h"

namespace art {

enum class Friend { Mina, Tomo, Bo, Lulu };
enum class Pose { Stand, Wave, Cheer, Sit, Sleep };

void drawFriend(cairo_t* cr, Friend who, double x, double y, double scale, Pose pose = Pose::Stand,
                bool faceLeft = false);
// The airship, centred; nose to the left unless faceRight.
void drawAirship(cairo_t* cr, double cx, double cy, double scale, bool faceRight = false, bool crew = false);

void drawHouse(cairo_t* cr, double x, double y, double scale, Rgb wall, Rgb roof, bool lit = false);
void drawWindmill(cairo_t* cr, double x, double y, double scale, double turn = 0);
void drawTree(cairo_t* cr, double x, double y, double scale, Rgb crown = pal::leaf);
void drawPine(cairo_t* cr, double x, double y, double scale);
void drawCloud(cairo_t* cr, double cx, double cy, double scale, double alpha = 1);
void drawSun(cairo_t* cr, double cx, double cy, double r);
void drawMoon(cairo_t* cr, double cx, double cy, double r);
void drawFlower(cairo_t* cr, double x, double y, double scale, Rgb petals);
void drawBird(cairo_t* cr, double cx, double cy, double scale);
void drawKite(cairo_t* cr, double cx, double cy, double scale, double tail = 1);
void drawLighthouse(cairo_t* cr, double x, double y, double scale, bool beam);
void drawOwl(cairo_t* cr, double x, double y, double scale);
void drawBarn(cairo_t* cr, double x, double y, double scale);
void drawRainbow(cairo_t* cr, double cx, double cy, double r, double band, double alpha = 1);
void drawLantern(cairo_t* cr, double cx, double cy, double scale, Rgb c);
void drawPaintPot(cairo_t* cr, double x, double y, double scale, Rgb paint);

}  // namespace art
