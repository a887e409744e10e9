#pragma once
// The small cast of the whole app, and the pieces of their world: the four friends of
// Pebbleby (Tilly, Pip, Bo the bear cub and Nell the rabbit), their airship the Puffin,
// Granny Tess and her hat, the hens, Daisy the cow, Gus the gull and the village.
// Every figure is drawn with its feet (or its centre, for things in the air) at the origin
// passed in, about 100 units tall at scale 1.

#include <cairo.h>

#include "tools/assetgen/canvas.h"

namespace art {

enum class Friend { Tilly, Pip, Bo, Nell };
enum class Pose { Stand, Wave, Cheer, Sit, Sleep };

// ---- the friends (cast_friends.cpp) ----
void drawFriend(cairo_t* cr, Friend who, double x, double y, double scale, Pose pose = Pose::Stand,
                bool faceLeft = false);
// The airship, centred; nose to the left unless faceRight.
void drawAirship(cairo_t* cr, double cx, double cy, double scale, bool faceRight = false, bool crew = false);

// ---- people and animals (cast_folk.cpp) ----
// Granny Tess; with hat, her tall yellow hat with cherries, ribbon and feather.
void drawGranny(cairo_t* cr, double x, double y, double scale, bool hat = true, bool waving = false);
// The hat alone, its brim centred on (cx, cy).
void drawHat(cairo_t* cr, double cx, double cy, double scale, double tilt = 0, bool nest = false);
void drawHen(cairo_t* cr, double x, double y, double scale, bool faceLeft = false);
void drawCow(cairo_t* cr, double x, double y, double scale, bool hat = false);
void drawGull(cairo_t* cr, double cx, double cy, double scale, bool hat = false);
void drawSeal(cairo_t* cr, double x, double y, double scale);
void drawOldMan(cairo_t* cr, double x, double y, double scale);
void drawOwl(cairo_t* cr, double x, double y, double scale);

// ---- the village and its green (cast_village.cpp) ----
void drawHouse(cairo_t* cr, double x, double y, double scale, Rgb wall, Rgb roof, bool lit = false);
void drawWindmill(cairo_t* cr, double x, double y, double scale, double turn = 0);
void drawLighthouse(cairo_t* cr, double x, double y, double scale, bool beam);
void drawBarn(cairo_t* cr, double x, double y, double scale);
void drawTree(cairo_t* cr, double x, double y, double scale, Rgb crown = pal::leaf);
void drawPine(cairo_t* cr, double x, double y, double scale);
void drawFlower(cairo_t* cr, double x, double y, double scale, Rgb petals);

// ---- the sky (cast_sky.cpp) ----
void drawCloud(cairo_t* cr, double cx, double cy, double scale, double alpha = 1);
void drawSun(cairo_t* cr, double cx, double cy, double r, bool glow = true);
void drawMoon(cairo_t* cr, double cx, double cy, double r, bool glow = true);
void drawBird(cairo_t* cr, double cx, double cy, double scale);
void drawKite(cairo_t* cr, double cx, double cy, double scale, double tail = 1);
void drawRainbow(cairo_t* cr, double cx, double cy, double r, double band, double alpha = 1);

// ---- things in the cast's hands (cast_props.cpp) ----
void drawBoat(cairo_t* cr, double x, double y, double scale);
void drawCake(cairo_t* cr, double x, double y, double scale);
void drawLantern(cairo_t* cr, double cx, double cy, double scale, Rgb c);
void drawPaintPot(cairo_t* cr, double x, double y, double scale, Rgb paint);

}  // namespace art
