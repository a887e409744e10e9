// The colouring pictures: black lines with transparent insides, and their previews
// painted in, so the chooser shows what each picture can become.

#include <cmath>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"
#include "tools/assetgen/painters.h"

namespace art {

namespace {

using assets::ManifestEntry;

// The frame in which the subjects are laid out. Both painters scale it to their own size, so
// changing it moves every picture against its edges. Being doubles, they also keep the scale
// divisions fractional.
constexpr double kW = 231, kH = 257;

// A hill with its left edge at y + 6 and its right edge at y, filled down to a margin of 4 inside
// the frame. Call it before whatever stands on it, as it paints over what is already there.
void ground(cairo_t* cr, double y) {
  cairo_move_to(cr, 4, kH - 4);
  cairo_line_to(cr, 4, y + 6);
  cairo_curve_to(cr, 60, y - 10, 170, y + 14, kW - 4, y);
  cairo_line_to(cr, kW - 4, kH - 4);
  cairo_close_path(cr);
  shade(cr, pal::grass);
}

// One subject in the 231 x 257 frame.
void subject(cairo_t* cr, int n) {
  // Numbers outside 1 to 6 get the rainbow picture. Within a case the order runs from back to
  // front.
  switch (n) {
    case 1:
      drawCloud(cr, 50, 50, 1.3);
      drawCloud(cr, 185, 205, 1.5);
      drawSun(cr, 190, 40, 18);
      drawAirship(cr, 112, 130, 2.2, false, true);
      break;
    case 2:
      ground(cr, 200);
      drawFlower(cr, 30, 240, 2.0, pal::rose);
      drawFlower(cr, 200, 236, 2.2, pal::sun);
      drawFriend(cr, Friend::Tilly, 115, 238, 1.9, Pose::Wave);
      break;
    case 3:
      ground(cr, 206);
      cairo_move_to(cr, 160, 150);
      cairo_curve_to(cr, 170, 120, 150, 90, 165, 66);
      outline(cr, 1.2);
      ellipse(cr, 165, 45, 22, 26);
      shade(cr, pal::red);
      drawFriend(cr, Friend::Bo, 105, 240, 1.9, Pose::Wave);
      break;
    case 4:
      drawSun(cr, 45, 45, 18);
      ground(cr, 212);
      drawTree(cr, 195, 238, 1.6);
      drawHouse(cr, 105, 232, 2.7, pal::cream, pal::coral);
      break;
    case 5:
      ground(cr, 200);
      for (int i = 0; i < 3; ++i) drawFlower(cr, 25 + i * 30, 245 - (i % 2) * 6, 2.2, pal::sun);
      drawFriend(cr, Friend::Nell, 160, 240, 1.55, Pose::Cheer);
      break;
    case 6:
      drawCloud(cr, 175, 45, 1.2);
      ground(cr, 205);
      drawWindmill(cr, 110, 236, 2.5, 0.3);
      drawFlower(cr, 200, 245, 1.8, pal::rose);
      break;
    default:
      drawRainbow(cr, 115, 150, 105, 11);
      ground(cr, 205);
      drawFriend(cr, Friend::Pip, 115, 240, 1.8, Pose::Cheer);
      break;
  }
}


// Width and height are scaled apart, so the frame fills the entry exactly. The line art switch is
// shared by all the drawing code and must be turned off again, or later pictures would come out as
// bare lines.
void paintLineDrawing(cairo_t* cr, const ManifestEntry& e) {
  cairo_scale(cr, e.width / kW, e.height / kH);
  setLineArt(true);
  subject(cr, static_cast<int>(e.number(0, 1)));
  setLineArt(false);
}

// Uses the same number and subject() as the line drawing, so the two match. One scale keeps the
// proportions, with 6 free above and below and the picture centred across: a height of 269 gives a
// scale of 1.
void paintColouringPreview(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  roundRect(cr, 0, 0, w, h, 6);
  setColour(cr, pal::paper);
  cairo_fill(cr);
  double s = (h - 12) / kH;
  cairo_save(cr);
  cairo_translate(cr, (w - kW * s) / 2, 6);
  cairo_scale(cr, s, s);
  subject(cr, static_cast<int>(e.number(0, 1)));
  cairo_restore(cr);
}

}  // namespace

std::span<const NamedPainter> colouringPainters() {
  // Static, because the returned span only points at the array.
  static const NamedPainter painters[] = {
      {"line_drawing", paintLineDrawing},
      {"colouring_preview", paintColouringPreview},
  };
  return painters;
}

}  // namespace art
