// Pictures of the friends and their world: menu, story pages and their thumbnails, videos.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"
#include "tools/assetgen/painters.h"
#include "tools/assetgen/scenes.h"

namespace art {

namespace {

using assets::ManifestEntry;

int num(const ManifestEntry& e) { return static_cast<int>(e.number(0, 1)); }

// A framed little screen showing a scene, with a play button in the middle.
void videoFrame(cairo_t* cr, double w, double h, const std::function<void(cairo_t*, double, double)>& scene,
                double rim = 6) {
  roundRect(cr, 2, 3.5, w - 4, h - 5, 12);
  flat(cr, pal::ink, 0.25);
  roundRect(cr, 1, 1, w - 4, h - 5, 12);
  shade(cr, pal::navy, 1.6);
  cairo_save(cr);
  roundRect(cr, 1 + rim, 1 + rim, w - 4 - 2 * rim, h - 5 - 2 * rim, 8);
  cairo_clip(cr);
  cairo_translate(cr, 1 + rim, 1 + rim);
  scene(cr, w - 4 - 2 * rim, h - 5 - 2 * rim);
  cairo_restore(cr);
  roundRect(cr, 1 + rim, 1 + rim, w - 4 - 2 * rim, h - 5 - 2 * rim, 8);
  outline(cr, 1.2);
  double r = std::min(w, h) * 0.16, cx = w / 2 - 1, cy = h / 2 - 1.5;
  circle(cr, cx, cy, r);
  setColour(cr, pal::white, 0.85);
  cairo_fill_preserve(cr);
  outline(cr, 1.4);
  cairo_move_to(cr, cx - r * 0.35, cy - r * 0.5);
  cairo_line_to(cr, cx + r * 0.55, cy);
  cairo_line_to(cr, cx - r * 0.35, cy + r * 0.5);
  cairo_close_path(cr);
  shade(cr, pal::coral, 1.1);
}


void paintMenuBackground(cairo_t* cr, const ManifestEntry& e) { drawMenuBackground(cr, e.width, e.height); }

void paintGroup(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  // a grassy mound the four stand on, its foot on the bottom edge
  cairo_move_to(cr, 0, h);
  cairo_curve_to(cr, 20, h - 34, w - 20, h - 34, w, h);
  cairo_close_path(cr);
  shade(cr, pal::grass, 1.6);
  drawFlower(cr, 30, h - 4, 0.9, pal::rose);
  drawFlower(cr, w - 26, h - 3, 0.9, pal::sun);
  drawFriend(cr, Friend::Bo, 245, h - 16, 1.18, Pose::Wave, true);
  drawFriend(cr, Friend::Pip, 110, h - 22, 1.5, Pose::Stand);
  drawFriend(cr, Friend::Nell, 200, h - 20, 1.28, Pose::Cheer, true);
  drawFriend(cr, Friend::Tilly, 55, h - 14, 1.42, Pose::Wave);
}

void paintGirl(cairo_t* cr, const ManifestEntry& e) {
  drawFriend(cr, Friend::Tilly, e.width / 2, e.height - 4, e.height / 108, Pose::Wave, true);
}

void paintAirship(cairo_t* cr, const ManifestEntry& e) {
  double s = std::min(e.width / 104, e.height / 72);
  drawAirship(cr, e.width / 2 - 3 * s, e.height / 2 + 4 * s, s, false, true);
}

void paintAirshipHandle(cairo_t* cr, const ManifestEntry& e) {
  // The top 11 units stay clear: with the record panel open over a raised bar, the panel's
  // record button reaches 7 units down into this image. The ship spans 40 above its centre
  // (the pennant) to 37 below (the propeller).
  const double top = 11;
  double s = std::min(e.width / 104, (e.height - top - 2) / 77);
  drawAirship(cr, e.width / 2 - 5 * s, top + 40 * s, s, false, true);
}

void paintPage(cairo_t* cr, const ManifestEntry& e) { drawStoryPage(cr, e.width, e.height, num(e)); }

void paintPageVideo(cairo_t* cr, const ManifestEntry& e) {
  int n = num(e);
  videoFrame(cr, e.width, e.height, [n](cairo_t* c, double w, double h) {
    // the lower part of the page, where its story happens
    cairo_translate(c, 0, 0);
    cairo_scale(c, w / 300.0, h / 190.0);
    cairo_translate(c, -135, -170);
    drawStoryPage(c, 570, 360, n);
  });
  // film perforations along the top and bottom rim
  for (double x = 14; x < e.width - 10; x += 14) {
    roundRect(cr, x, 2.5, 6, 3, 1);
    flat(cr, pal::white, 0.6);
    roundRect(cr, x, e.height - 9, 6, 3, 1);
    flat(cr, pal::white, 0.6);
  }
}

void paintPageThumb(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  roundRect(cr, 1, 1, w - 2, h - 2, 5);
  shade(cr, pal::white, 1.1);
  cairo_save(cr);
  roundRect(cr, 3, 3, w - 6, h - 6, 3);
  cairo_clip(cr);
  cairo_translate(cr, 3, 3);
  drawStoryPage(cr, w - 6, h - 6, num(e));
  cairo_restore(cr);
  circle(cr, w - 9, h - 9, 7);
  shade(cr, pal::sun, 1);
  text(cr, std::to_string(num(e)), w - 9, h - 9, {8.5, pal::ink, true});
}

void paintTrainingBackground(cairo_t* cr, const ManifestEntry& e) { drawTrainingBackground(cr, e.width, e.height); }

void paintKitchenBackground(cairo_t* cr, const ManifestEntry& e) { drawKitchen(cr, e.width, e.height); }

void paintTrainingVideo(cairo_t* cr, const ManifestEntry& e) {
  int n = num(e);
  videoFrame(cr, e.width, e.height, [n](cairo_t* c, double w, double h) { drawVideoScene(c, w, h, n); });
}

void paintCookingVideo(cairo_t* cr, const ManifestEntry& e) {
  int n = num(e) + 4;
  videoFrame(cr, e.width, e.height, [n](cairo_t* c, double w, double h) { drawVideoScene(c, w, h, n); });
}

}  // namespace

std::span<const NamedPainter> picturePainters() {
  static const NamedPainter painters[] = {
      {"menu_bg", paintMenuBackground},
      {"group", paintGroup},
      {"girl", paintGirl},
      {"airship", paintAirship},
      {"airship_handle", paintAirshipHandle},
      {"page", paintPage},
      {"page_video", paintPageVideo},
      {"page_thumb", paintPageThumb},
      {"training_bg", paintTrainingBackground},
      {"kitchen_bg", paintKitchenBackground},
      {"training_video", paintTrainingVideo},
      {"cooking_video", paintCookingVideo},
  };
  return painters;
}

}  // namespace art
