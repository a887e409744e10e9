#pragma once
// The small cast of the whole app, and the pieces of their world: the four friends of
// Pebbleby (Tilly, Pip, Bo the bear cub and Nell the rabbit), their airship the Puffin,
// Granny Tess and her hat, the hens, Daisy the cow, Gus the gull and the village.
// Every figure is drawn with its feet (or its centre, for things in the air) at the origin
// passed in, about 100 units tall at scale 1. A Gesture, where a figure takes one, moves it for
// a frame of a clip; left out, the figure stands as in the pictures.

#include <cairo.h>

#include <array>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/motion.h"

namespace art {

enum class Friend { Tilly, Pip, Bo, Nell };
enum class Pose { Stand, Wave, Cheer, Sit, Sleep };

struct Point {
  double x, y;
};

// ---- the friends (cast_friends.cpp) ----
void drawFriend(cairo_t* cr, Friend who, double x, double y, double scale, Pose pose = Pose::Stand,
                bool faceLeft = false, const Gesture& g = {});
// Where the friend drawn so holds its right hand (a kite's string starts there).
Point friendsRightHand(Friend who, double x, double y, double scale, Pose pose, bool faceLeft, const Gesture& g);
// The airship, centred; nose to the left unless faceRight. Its gesture turns the propeller
// (swing), pitches the ship (sway) and bobs and blinks the crew (hop, blink).
void drawAirship(cairo_t* cr, double cx, double cy, double scale, bool faceRight = false, bool crew = false,
                 const Gesture& g = {});

// ---- people and animals (cast_folk.cpp) ----
// Granny Tess; with hat, her tall yellow hat with cherries, ribbon and feather.
void drawGranny(cairo_t* cr, double x, double y, double scale, bool hat = true, bool waving = false,
                const Gesture& g = {});
// The hat alone, its brim centred on (cx, cy); chicks lifts each of the nest's birds.
void drawHat(cairo_t* cr, double cx, double cy, double scale, double tilt = 0, bool nest = false,
             const std::array<double, 3>& chicks = {});
// A hen's gesture pecks with her head (swing).
void drawHen(cairo_t* cr, double x, double y, double scale, bool faceLeft = false, const Gesture& g = {});
// Daisy's gesture nods her head (hop, also carrying the hat) and swishes her tail (swing).
void drawCow(cairo_t* cr, double x, double y, double scale, bool hat = false, const Gesture& g = {});
// Gus beats his wings (swing).
void drawGull(cairo_t* cr, double cx, double cy, double scale, bool hat = false, const Gesture& g = {});
void drawSeal(cairo_t* cr, double x, double y, double scale, const Gesture& g = {});
void drawOldMan(cairo_t* cr, double x, double y, double scale, const Gesture& g = {});
void drawOwl(cairo_t* cr, double x, double y, double scale);

// ---- the village and its green (cast_village.cpp) ----
void drawHouse(cairo_t* cr, double x, double y, double scale, Rgb wall, Rgb roof, bool lit = false);
void drawWindmill(cairo_t* cr, double x, double y, double scale, double turn = 0);  // turn: the sails
void drawLighthouse(cairo_t* cr, double x, double y, double scale, bool beam);
void drawBarn(cairo_t* cr, double x, double y, double scale);
void drawTree(cairo_t* cr, double x, double y, double scale, Rgb crown = pal::leaf);
void drawPine(cairo_t* cr, double x, double y, double scale);
void drawFlower(cairo_t* cr, double x, double y, double scale, Rgb petals, double sway = 0);

// ---- the sky (cast_sky.cpp) ----
void drawCloud(cairo_t* cr, double cx, double cy, double scale, double alpha = 1);
// turn: the rays turned round the sun; blink shuts its eyes.
void drawSun(cairo_t* cr, double cx, double cy, double r, bool glow = true, double turn = 0, bool blink = false);
void drawMoon(cairo_t* cr, double cx, double cy, double r, bool glow = true);
// flap: the wing tips raised (positive) or lowered, in units of the bird's scale.
void drawBird(cairo_t* cr, double cx, double cy, double scale, double flap = 0);
void drawKite(cairo_t* cr, double cx, double cy, double scale, double tail = 1, double turn = 0);
void drawRainbow(cairo_t* cr, double cx, double cy, double r, double band, double alpha = 1);

// ---- things in the cast's hands (cast_props.cpp) ----
void drawBoat(cairo_t* cr, double x, double y, double scale, double rock = 0);
// flicker: seconds into the candle flames' dance; 0 holds them still.
void drawCake(cairo_t* cr, double x, double y, double scale, double flicker = 0);
void drawLantern(cairo_t* cr, double cx, double cy, double scale, Rgb c);
void drawPaintPot(cairo_t* cr, double x, double y, double scale, Rgb paint);

}  // namespace art
