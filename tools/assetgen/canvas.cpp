/*
 * Builds cairo paths for simple shapes, paints the current path and sets lettering. The shape
 * functions add to the current path and paint nothing, while shade, flat, dark, outline and
 * rimmedStroke paint or drop that path and leave it empty, so a caller builds one shape, paints
 * it, then starts the next. A per-thread flag switches between the coloured look and black line
 * art; rimmedStroke and text do not consult it. Coordinates have y growing downwards, so a smaller
 * y is higher.
 */
#include "tools/assetgen/canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace art {

namespace {
// Per thread, so threads can draw in different modes at once; each thread starts in colour and has
// to call setLineArt itself.
thread_local bool gLineArt = false;
constexpr double kLineArtWidth = 2.2;
}  // namespace

// t is not clamped: 0 gives a, 1 gives b, and values outside that range overshoot both colours.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighten(Rgb c, double t) { return mix(c, pal::white, t); }
Rgb darken(Rgb c, double t) { return mix(c, Rgb{0.1, 0.05, 0.15}, t); }

void setLineArt(bool on) { gLineArt = on; }
bool lineArt() { return gLineArt; }

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void shade(cairo_t* cr, Rgb base, double line) {
  if (gLineArt) {
    // What lies in front hides the lines behind it, and its inside stays transparent.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The path is not part of the state that save and restore keep, so it survives for the outline
    // below.
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    outline(cr, std::max(line, 0.8));
    return;
  }
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  // The small addition keeps the gradient's ends apart when the path has no height.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1 + 0.001);
  Rgb top = lighten(base, 0.28), bottom = darken(base, 0.14);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (line > 0) {
    outline(cr, line);
  } else {
    // Without an outline nothing else consumes the preserved path, and it would join the next
    // shape.
    cairo_new_path(cr);
  }
}

void flat(cairo_t* cr, Rgb c, double alpha) {
  if (gLineArt) {
    cairo_new_path(cr);
    return;
  }
  setColour(cr, c, alpha);
  cairo_fill(cr);
}

void dark(cairo_t* cr) {
  if (gLineArt) {
    cairo_set_source_rgb(cr, 0, 0, 0);
  } else {
    setColour(cr, pal::ink);
  }
  cairo_fill(cr);
}

void rimmedStroke(cairo_t* cr, Rgb c, double width, double rimWidth) {
  cairo_set_line_width(cr, rimWidth);
  setColour(cr, pal::ink);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width);
  setColour(cr, c);
  cairo_stroke(cr);
}

void outline(cairo_t* cr, double line) {
  if (gLineArt) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Scales so that the standard 1.5 becomes 2.2 and thinner lines keep their proportion.
    line = line * kLineArtWidth / kLine;
  } else {
    setColour(cr, pal::ink);
  }
  cairo_set_line_width(cr, line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void sheen(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  if (gLineArt) return;
  cairo_save(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  roundRect(cr, x, y, w, h, std::min(w, h) / 2);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Corners can't exceed half a side: a 50 by 14 box asked for radius 10 gets 7.
  r = std::min({r, w / 2, h / 2});
  // Starting a sub-path stops the first arc from being joined to an earlier point; the straight
  // sides come from cairo joining one arc to the next.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // The scale is undone before anything strokes the path, so the outline keeps an even width.
  // Neither radius may be zero, as cairo rejects that scale.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double turn) {
  cairo_new_sub_path(cr);
  // Corners alternate between rOut and rIn, starting at the top: 5 points make 10 corners, 36
  // degrees apart.
  for (int i = 0; i < points * 2; ++i) {
    double a = -M_PI / 2 + turn + i * M_PI / points;
    double r = (i % 2) ? rIn : rOut;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.45);
  cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
  cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
  cairo_close_path(cr);
}

void text(cairo_t* cr, const std::string& s, double x, double y, const TextStyle& st) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "Andika");
  pango_font_description_set_weight(font, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(font, st.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, s.c_str(), -1);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  double w = logical.width;
  cairo_save(cr);
  // Only shrinks: text 80 wide with maxWidth 60 is scaled by 0.75, rim included.
  double shrink = (st.maxWidth > 0 && w > st.maxWidth) ? st.maxWidth / w : 1;
  cairo_translate(cr, x, y);
  cairo_scale(cr, shrink, shrink);
  cairo_move_to(cr, -w * st.align, -(ink.y + ink.height / 2.0));
  pango_cairo_layout_path(cr, layout);
  if (st.outline > 0) {
    setColour(cr, st.rim);
    cairo_set_line_width(cr, st.outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroked before the fill, which covers the inner half, so the visible rim is half of
    // st.outline.
    cairo_stroke_preserve(cr);
  }
  setColour(cr, st.fill);
  cairo_fill(cr);
  cairo_restore(cr);
  pango_font_description_free(font);
  g_object_unref(layout);
}

}  // namespace art
