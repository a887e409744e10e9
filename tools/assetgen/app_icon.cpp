/*
 * Draws the app icon from cairo shapes and writes it as a set of PNG files and one SVG. The
 * picture is composed once in a 64-unit square, back to front: sky tile, sun, cloud and hill, then
 * book, airship and star. paintAppIcon scales that square to the entry it is given, so
 * writeAppIcons can run the same drawing on a new surface for each size. The first output that
 * fails ends the run with an error text; files written before it stay.
 */
#include "tools/assetgen/app_icon.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"

namespace art {

namespace {

constexpr double kSide = 64;  // the icon is drawn on a 64-unit square, so outlines keep the app's weight

// An open book seen from the front: two curved pages over a red cover, spine at cx.
void openBook(cairo_t* cr, double cx, double top, double halfWidth, double height) {
  // How far the pages dip at the spine. With height 14 it is 2.24, so for top 38 the inner edge
  // runs from 40.24 to 54.24 while the outer edge runs from 38 to 52.
  const double sag = height * 0.16;
  // The cover goes first and is 3 units wider on each side, so it stays visible as a red rim once
  // the pages lie on it.
  cairo_move_to(cr, cx - halfWidth - 3, top + 3);
  cairo_line_to(cr, cx + halfWidth + 3, top + 3);
  cairo_line_to(cr, cx + halfWidth + 3, top + height + 4);
  cairo_curve_to(cr, cx + halfWidth * 0.5, top + height + 1, cx + 4, top + height + 2, cx, top + height + 6);
  cairo_curve_to(cr, cx - 4, top + height + 2, cx - halfWidth * 0.5, top + height + 1, cx - halfWidth - 3,
                 top + height + 4);
  cairo_close_path(cr);
  shade(cr, pal::red);
  for (int side : {-1, 1}) {
    const double edge = cx + side * halfWidth;
    cairo_move_to(cr, cx, top + sag);
    cairo_curve_to(cr, cx + side * halfWidth * 0.3, top - sag * 0.4, cx + side * halfWidth * 0.7, top - sag * 0.4, edge,
                   top);
    cairo_line_to(cr, edge, top + height);
    cairo_curve_to(cr, cx + side * halfWidth * 0.7, top + height - sag * 0.4, cx + side * halfWidth * 0.3,
                   top + height - sag * 0.4, cx, top + height + sag);
    cairo_close_path(cr);
    shade(cr, pal::paper, 1.2);
    // a few lines of text on each page
    for (int row = 0; row < 3; ++row) {
      const double y = top + height * (0.3 + row * 0.2);
      cairo_move_to(cr, cx + side * halfWidth * 0.18, y + sag * 0.3);
      // The last row stops at 0.55 of the page instead of 0.8, like the end of a paragraph.
      cairo_line_to(cr, cx + side * halfWidth * (row == 2 ? 0.55 : 0.8), y);
      cairo_set_line_width(cr, 1.3);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      setColour(cr, pal::stone);
      cairo_stroke(cr);
    }
  }
}

}  // namespace

void paintAppIcon(cairo_t* cr, const assets::ManifestEntry& e) {
  cairo_save(cr);
  // kSide is a double, so 48 pixels give a scale of 0.75 and not an integer 0. Width and height
  // scale separately, so an entry that is not square stretches the picture.
  cairo_scale(cr, e.width / kSide, e.height / kSide);
  roundRect(cr, 2, 2, 60, 60, 13);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 2, 0, 62);
  cairo_pattern_add_color_stop_rgb(sky, 0, pal::sky.r, pal::sky.g, pal::sky.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, pal::skyLow.r, pal::skyLow.g, pal::skyLow.b);
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  drawSun(cr, 13, 13, 6.5);
  drawCloud(cr, 50, 14, 0.22, 0.9);
  // The hill spans y 50 to 82; the clip cuts it off at the tile's lower edge.
  ellipse(cr, 32, 66, 44, 16);
  shade(cr, pal::grass);
  cairo_restore(cr);
  // The tile is built again because shade() consumed the path, and stroked after the restore so
  // that the clip does not cut away the outer half of its outline.
  roundRect(cr, 2, 2, 60, 60, 13);
  outline(cr, 2);
  openBook(cr, 32, 38, 19, 14);
  drawAirship(cr, 33, 27, 0.42, false, true);
  star(cr, 51, 31, 3.6, 1.6);
  shade(cr, pal::gold, 0.9);
  cairo_restore(cr);
}

std::string writeAppIcons(const std::filesystem::path& hicolor, const std::string& id) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int size : kAppIconSizes) {
    const fs::path file = hicolor / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / (id + ".png");
    // With ec a failure does not throw; a missing folder then shows up as a failed write of the
    // PNG.
    fs::create_directories(file.parent_path(), ec);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    assets::ManifestEntry entry;
    entry.width = entry.height = size;
    paintAppIcon(cr, entry);
    // Cairo keeps the first error of a context, so one check after painting covers every call, but
    // it must come before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    const bool written = drawn && cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) return "cannot draw " + file.string();
  }
  const fs::path svg = hicolor / "scalable" / "apps" / (id + ".svg");
  fs::create_directories(svg.parent_path(), ec);
  cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), 256, 256);
  cairo_t* cr = cairo_create(surface);
  assets::ManifestEntry entry;
  entry.width = entry.height = 256;
  paintAppIcon(cr, entry);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing writes out the rest of the SVG, so a failed write can still be seen in the status
  // read next.
  cairo_surface_finish(surface);
  const bool written = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written ? "" : "cannot draw " + svg.string();
}

}  // namespace art
