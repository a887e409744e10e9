// Pads, frames, bars, labels and masks: the furniture of the screens.

#include <cmath>
#include <string>
#include <tuple>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/painters.h"

namespace art {

namespace {

using assets::ManifestEntry;

// The eight paints of the colouring palette, in swatch order.
constexpr Rgb kPaints[8] = {hex(0x14b14c), hex(0xffd527), hex(0xf68e17), hex(0xa80a0d),
                            hex(0x90d9f7), hex(0x2f84c4), hex(0xbc469c), hex(0x3e2828)};

void woodGrain(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_line_width(cr, 0.8);
  setColour(cr, pal::bark, 0.25);
  for (double gy = y + 4; gy < y + h; gy += 6) {
    cairo_move_to(cr, x, gy);
    // Adding gy to the angle shifts the wave from line to line, so neighbours do not run in step.
    // The lines are gathered into one path and stroked once, which keeps the faint colour even
    // where they might touch.
    for (double gx = x; gx <= x + w; gx += 20) cairo_line_to(cr, gx, gy + std::sin(gx / 23 + gy) * 1.2);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The shadow goes down first, 1 unit right and 2.5 down, and reaches past the given box. Callers
// leave room for it: a card at 2 that is w - 5 wide ends at w - 3, and its shadow at w - 2.
void card(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face, double line = 1.6) {
  roundRect(cr, x + 1, y + 2.5, w, h, r);
  flat(cr, pal::ink, 0.2);
  roundRect(cr, x, y, w, h, r);
  shade(cr, face, line);
}

// At s = 1 the mark reaches 5 units left and 5.5 right of (x, y), 4 up and 3.5 down. The line
// width grows with s. The round cap and join remain set on the context afterwards.
void tick(cairo_t* cr, double x, double y, double s, Rgb c) {
  cairo_move_to(cr, x - 5 * s, y);
  cairo_line_to(cr, x - 1.5 * s, y + 3.5 * s);
  cairo_line_to(cr, x + 5.5 * s, y - 4 * s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2.6 * s);
  setColour(cr, c);
  cairo_stroke(cr);
}


// Uses fixed coordinates and ignores the entry's size. With its shadow the sign reaches x = 111
// and y = 44.5, so the image must be at least that large.
void paintHeading(cairo_t* cr, const ManifestEntry&) {
  // a little wooden sign with the village's name
  cairo_move_to(cr, 30, 0);
  cairo_line_to(cr, 34, 8);
  cairo_move_to(cr, 84, 0);
  cairo_line_to(cr, 80, 8);
  outline(cr, 1.4);
  card(cr, 3, 6, 107, 36, 12, pal::wood, 1.6);
  woodGrain(cr, 6, 9, 101, 30);
  text(cr, "Pebbleby", 56.5, 24, {23, pal::sun, true, 0.5, 4, pal::ink, 98});
}

void paintQuillmark(cairo_t* cr, const ManifestEntry& e) {
  text(cr, "made with love by Quillmark", e.width / 2, e.height / 2, {8, pal::white, false, 0.5, 1.6,
                                                                     pal::ink, e.width - 2});
}

void paintTrainingBanner(cairo_t* cr, const ManifestEntry&) {
  // ribbon tails
  for (int side = -1; side <= 1; side += 2) {
    // x is the outer end of a tail, and side * -26 leads inwards from it: the left one runs from 2
    // to 28, the right one from 194 to 168. The card, from 18 to 178, is painted over the inner
    // ends and leaves 16 units showing on each side. The notch cuts 8 units in from the outer end.
    double x = side < 0 ? 2 : 194;
    cairo_move_to(cr, x, 18);
    cairo_line_to(cr, x + side * -26, 18);
    cairo_line_to(cr, x + side * -26, 46);
    cairo_line_to(cr, x, 46);
    cairo_line_to(cr, x + side * -8, 32);
    cairo_close_path(cr);
    shade(cr, darken(pal::coral, 0.15), 1.5);
  }
  card(cr, 18, 5, 160, 42, 10, pal::coral, 1.7);
  sheen(cr, 26, 8, 144, 12, 0.4);
  circle(cr, 40, 26, 11);
  shade(cr, pal::white, 1.3);
  cairo_move_to(cr, 36, 20);
  cairo_line_to(cr, 46, 26);
  cairo_line_to(cr, 36, 32);
  cairo_close_path(cr);
  shade(cr, pal::coral, 1);
  text(cr, "Friends' videos", 108, 26, {17, pal::white, true, 0.5, 3, pal::ink, 118});
}

void paintTitle(cairo_t* cr, const ManifestEntry& e) {
  // Underscores in the argument stand for spaces, so "Our_village" is drawn as "Our village". With
  // no argument the words are empty.
  std::string words = assets::replaceAll(e.args.empty() ? "" : e.args[0], "_", " ");
  text(cr, words, e.width / 2, e.height / 2, {e.height * 0.95, pal::sun, true, 0.5, e.height * 0.2, pal::ink,
                                              e.width - 2});
}

void paintMyVoice(cairo_t* cr, const ManifestEntry& e) {
  // Any number but 0 means ticked. Only the card's colour and the tick depend on it; box and words
  // keep their places, so the two pictures can be swapped without a jump.
  bool ticked = e.number(0) != 0;
  card(cr, 1, 0.8, 74, 12.5, 6, ticked ? hex(0xdff5d2) : pal::cream, 1.1);
  roundRect(cr, 4, 2.6, 9, 9, 2.2);
  shade(cr, pal::white, 1);
  if (ticked) tick(cr, 8.5, 7.3, 0.75, pal::forest);
  text(cr, "My voice", 44, 7, {9.5, pal::ink, true, 0.5, 0, pal::white, 56});
}

void paintRecLabel(cairo_t* cr, const ManifestEntry&) {
  roundRect(cr, 0.5, 0.5, 63, 11, 5.5);
  shade(cr, pal::white, 0.9);
  circle(cr, 8, 6, 3.3);
  flat(cr, pal::red);
  text(cr, "recording", 36, 6, {8, pal::red, true, 0.5, 0, pal::white, 46});
}

// "saved_label": the tick and "Saved!"; "saved_label not": a cross and "Not saved", for a
// picture that could not be stored.
void paintSavedLabel(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  // Only the exact argument "not" gives the failed version; no argument, or any other word, gives
  // "Saved!".
  const bool stored = e.args.empty() || e.args[0] != "not";
  circle(cr, h * 0.45, h / 2, h * 0.36);
  shade(cr, stored ? pal::leaf : pal::red, 1.4);
  if (stored) {
    tick(cr, h * 0.45, h / 2, h / 20, pal::white);
  } else {
    const double x = h * 0.45, y = h / 2, r = h * 0.16;
    cairo_move_to(cr, x - r, y - r);
    cairo_line_to(cr, x + r, y + r);
    cairo_move_to(cr, x + r, y - r);
    cairo_line_to(cr, x - r, y + r);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The same width that tick uses at scale h / 20, so the cross and the tick are equally bold.
    cairo_set_line_width(cr, h / 20 * 2.6);
    setColour(cr, pal::white);
    cairo_stroke(cr);
  }
  // Centres the words in the room right of the disc, from 0.8 h to the right edge. For 120 x 30
  // the middle is at 72, and a width of 90 would reach from 27 to 117. The longer "Not saved" is
  // set in a smaller size.
  text(cr, stored ? "Saved!" : "Not saved", (w + h * 0.8) / 2, h / 2,
       {h * (stored ? 0.58 : 0.46), stored ? pal::sun : pal::coral, true, 0.5, h * 0.12, pal::ink, w - h});
}

void paintBar(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  // A soft shadow above the bar, from clear at the top edge to a quarter opaque at a quarter of
  // the height. It has to be painted before the wood, which covers all but its first few units.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.35, 0.23, 0.18, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.25, 0.35, 0.23, 0.18, 0.25);
  cairo_set_source(cr, g);
  roundRect(cr, 0, 0, w, h, 10);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Wider than the image on both sides and 13 units too deep, so the outline at the sides and the
  // bottom falls outside and only the top edge shows.
  roundRect(cr, -4, 3, w + 8, h + 10, 14);
  shade(cr, pal::wood, 1.8);
  woodGrain(cr, 0, 5, w, h);
  cairo_rectangle(cr, 0, 4.5, w, 2.5);
  flat(cr, pal::white, 0.35);
  for (double x = 14; x < w; x += 64) {
    circle(cr, x, h - 7, 1.6);
    flat(cr, pal::bark, 0.6);
  }
}

void paintTextPad(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  // paper, a little see-through so the picture stays present around the words; the scallops
  // stay shallow and low, as the fifth line of the pages set highest on a wide screen reaches
  // down to 111 units
  const double edge = h - 3.5, bulge = h - 0.5;
  cairo_move_to(cr, 2, 0);
  cairo_line_to(cr, w - 2, 0);
  cairo_line_to(cr, w - 2, edge);
  // Scallops 24 units wide, drawn from right to left. With w = 100 they start at 98 and end
  // exactly on the left edge at 2; that needs w - 4 to be a multiple of 24. For other widths the
  // last one ends further left, and the line after the loop comes back to 2. The control points at
  // bulge are not reached: the curve goes three quarters of the way, to h - 1.25.
  for (double x = w - 2; x > 2; x -= 24) cairo_curve_to(cr, x - 6, bulge, x - 18, bulge, x - 24, edge);
  cairo_line_to(cr, 2, edge);
  cairo_close_path(cr);
  // The outline is needed twice, for the shadow and for the paper, so a copy is kept. Cairo hands
  // it over to the caller, who must destroy it.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, 1);
  // The copy holds user coordinates, so appending it after the move lays the same outline 1 unit
  // lower.
  cairo_append_path(cr, path);
  flat(cr, pal::ink, 0.15);
  cairo_restore(cr);
  cairo_append_path(cr, path);
  setColour(cr, pal::paper, 0.9);
  // Keeps the path after filling, as the outline below still needs it.
  cairo_fill_preserve(cr);
  outline(cr, 1.4);
  cairo_path_destroy(path);
  cairo_set_line_width(cr, 0.6);
  setColour(cr, pal::sky, 0.45);
  for (double y = 24; y < h - 12; y += 20) {
    cairo_move_to(cr, 8, y);
    cairo_line_to(cr, w - 8, y);
  }
  cairo_stroke(cr);
}

void paintRibbon(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  cairo_move_to(cr, 3, 0);
  cairo_line_to(cr, w - 3, 0);
  cairo_line_to(cr, w - 3, h - 2);
  cairo_line_to(cr, w / 2, h - 14);
  cairo_line_to(cr, 3, h - 2);
  cairo_close_path(cr);
  shade(cr, pal::red, 1.4);
  // The stripe ends at h - 16, above the point of the notch at h - 14, so it stays on the ribbon
  // whatever the width.
  cairo_rectangle(cr, 7, 0, 2.2, h - 16);
  flat(cr, pal::white, 0.35);
  star(cr, w / 2, h - 32, 8, 3.6);
  shade(cr, pal::gold, 1.1);
}

void paintRecordFrame(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  card(cr, 2, 2, w - 5, h - 6, 18, pal::wood, 2);
  woodGrain(cr, 4, 4, w - 9, h - 10);
  roundRect(cr, 12, 12, w - 25, h - 60, 10);
  shade(cr, pal::paper, 1.4);
  roundRect(cr, 12, h - 44, w - 25, 36, 10);
  shade(cr, pal::cream, 1.3);
  // The record button stands in the middle of the strip and the close button at its right end:
  // the label takes the room between them.
  const double recordRight = w / 2 + 15.5, closeLeft = w - 31 - 15.5;
  text(cr, "Read it in your voice", (recordRight + closeLeft) / 2, h - 26,
       {11, pal::ink, true, 0.5, 0, pal::white, closeLeft - recordRight - 12});
}

void paintBoard(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  // window for the preview: 29 units above the centre, a little smaller than the preview
  double wx = w / 2 - 98, wy = h / 2 - 29 - 71, ww = 196, wh = 142;
  // Everything is painted into a group of its own because the window is cut with CLEAR. In the
  // group that leaves a transparent hole through which the image's background shows; directly on
  // the target it would erase what was there. cairo_pop_group_to_source and cairo_paint put the
  // finished board on the target.
  cairo_push_group(cr);
  card(cr, 4, 4, w - 9, h - 10, 22, pal::teal, 2);
  sheen(cr, 16, 8, w - 32, 26, 0.35);
  roundRect(cr, wx - 6, wy - 6, ww + 12, wh + 12, 12);
  shade(cr, pal::cream, 1.6);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  roundRect(cr, wx, wy, ww, wh, 8);
  cairo_fill(cr);
  // Must be set back before anything else is drawn, or the arrows, crayons and words would erase
  // the board instead of painting on it.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  roundRect(cr, wx, wy, ww, wh, 8);
  outline(cr, 1.6);
  // the arrows sit where the chooser's hit areas are
  double cx = w / 2, cy = h / 2;
  // dir turns the triangle: its tip lies 7 units out in that direction and its base 5 units
  // behind. For the left arrow, at cx - 61, the tip is at cx - 68 and the base at cx - 56.
  for (auto [dx, dy, dir] : {std::tuple{-61.0, 69.8, -1.0}, std::tuple{46.9, 64.1, 1.0}}) {
    circle(cr, cx + dx, cy + dy, 15);
    shade(cr, pal::sun, 1.6);
    cairo_move_to(cr, cx + dx - dir * 5, cy + dy - 8);
    cairo_line_to(cr, cx + dx + dir * 7, cy + dy);
    cairo_line_to(cr, cx + dx - dir * 5, cy + dy + 8);
    cairo_close_path(cr);
    shade(cr, pal::white, 1.4);
  }
  // crayons along the bottom
  const Rgb crayons[] = {pal::red, pal::sun, pal::leaf, pal::blue, pal::plum};
  for (int i = 0; i < 5; ++i) {
    double x = 40 + i * 34, y = h - 50;
    cairo_save(cr);
    // Moving first and turning second makes each crayon lean about its own origin. The angles run
    // from -0.2 to 0.2 radians in steps of 0.1, so the third stands upright. Save and restore keep
    // the turns from adding up.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.2 + i * 0.1);
    roundRect(cr, -4, -8, 8, 30, 2);
    shade(cr, crayons[i], 1.2);
    cairo_move_to(cr, -4, -8);
    cairo_line_to(cr, 0, -16);
    cairo_line_to(cr, 4, -8);
    cairo_close_path(cr);
    shade(cr, crayons[i], 1.2);
    cairo_restore(cr);
  }
  text(cr, "Pick a picture", cx, h - 18, {14, pal::white, true, 0.5, 3, pal::ink, w - 40});
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void paintBrush(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height, cx = w / 2;
  // handle
  cairo_move_to(cr, cx - 7, 58);
  cairo_curve_to(cr, cx - 9, 90, cx - 6, 120, cx - 5, h - 6);
  cairo_curve_to(cr, cx - 3, h - 1, cx + 3, h - 1, cx + 5, h - 6);
  cairo_curve_to(cr, cx + 6, 120, cx + 9, 90, cx + 7, 58);
  cairo_close_path(cr);
  shade(cr, pal::red, 1.6);
  cairo_rectangle(cr, cx - 3, 64, 2, 60);
  flat(cr, pal::white, 0.4);
  // ferrule
  roundRect(cr, cx - 9, 38, 18, 22, 3);
  shade(cr, pal::stone, 1.5);
  cairo_move_to(cr, cx - 9, 46);
  cairo_line_to(cr, cx + 9, 46);
  cairo_move_to(cr, cx - 9, 52);
  cairo_line_to(cr, cx + 9, 52);
  outline(cr, 0.9);
  // bristles, which the colour tip covers
  cairo_move_to(cr, cx - 9, 40);
  cairo_curve_to(cr, cx - 12, 22, cx - 4, 6, cx, 2);
  cairo_curve_to(cr, cx + 4, 6, cx + 12, 22, cx + 9, 40);
  cairo_close_path(cr);
  shade(cr, pal::cream, 1.5);
}

void paintBrushTip(cairo_t* cr, const ManifestEntry& e) {
  int n = static_cast<int>(e.number(0, 1));
  // Paints count from 1, in the order of the pad's swatches, so tip n matches swatch n. Past 8
  // they start again: 9 gives the first. n must be at least 1, since the remainder of a negative
  // number is negative in C++.
  Rgb c = kPaints[(n - 1) % 8];
  double w = e.width, h = e.height, cx = w / 2;
  // At h = 42 these points are those of paintBrush's bristles, apart from a tip half a unit
  // higher. The two shapes have to be changed together for the colour to cover the bristles.
  cairo_move_to(cr, cx - 9, h - 2);
  cairo_curve_to(cr, cx - 12, h - 20, cx - 4, 6, cx, 1.5);
  cairo_curve_to(cr, cx + 4, 6, cx + 12, h - 20, cx + 9, h - 2);
  cairo_close_path(cr);
  shade(cr, c, 1.4);
  ellipse(cr, cx - 3, h * 0.45, 2, 7);
  flat(cr, pal::white, 0.45);
}

void paintColourPad(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  card(cr, 1.5, 1.5, w - 4, h - 4.5, 14, pal::cream, 1.5);
  // swatch centres from the screen's palette table, in this image's own units (drawn at 0.9)
  const double across[8] = {-78.36, -56.25, -34.15, -12.04, 11.29, 33.40, 55.50, 78.83};
  for (int i = 0; i < 8; ++i) {
    // Dividing by 0.9 undoes the scale at which the image is shown: -78.36 becomes about -87.1
    // here and lands on -78.36 again on the screen. Swatches are at least 24.5 units apart, so
    // circles of radius 10.2 do not touch.
    double x = w / 2 + across[i] / 0.9, y = h / 2 - 3.82 / 0.9;
    circle(cr, x, y, 10.2);
    shade(cr, kPaints[i], 1.3);
    circle(cr, x - 3, y - 3.5, 2.6);
    flat(cr, pal::white, 0.55);
  }
}

void paintClearEraser(cairo_t* cr, const ManifestEntry& e) {
  // the screen's hit areas lie 22.3 left and 27.8 right of the centre in content units; the
  // image is drawn at 0.9, so in its own units they are a little further out
  double h = e.height, clearX = e.width / 2 - 22.3 / 0.9, eraserX = e.width / 2 + 27.8 / 0.9;
  // In image units the centres lie about 24.8 left and 30.9 right of the middle. The clear pad
  // therefore ends about 1.2 units past the middle and the eraser pad starts near 9.9, which
  // leaves a gap between them.
  card(cr, clearX - 26, 1.5, 52, h - 4, 8, hex(0xffe0d6), 1.3);
  card(cr, eraserX - 21, 1.5, 42, h - 4, 8, hex(0xe0f0ff), 1.3);
  // clear: a little broom sweep
  cairo_move_to(cr, clearX - 17, 7);
  cairo_line_to(cr, clearX - 9, 17);
  outline(cr, 2);
  cairo_move_to(cr, clearX - 12, 15);
  cairo_line_to(cr, clearX - 5, 21);
  cairo_line_to(cr, clearX - 12, 23);
  cairo_line_to(cr, clearX - 17, 19);
  cairo_close_path(cr);
  shade(cr, pal::sun, 1);
  text(cr, "clear", clearX + 6, h / 2 - 0.5, {9, pal::ink, true, 0.5, 0, pal::white, 28});
  // eraser block
  cairo_save(cr);
  cairo_translate(cr, eraserX, h / 2 - 0.5);
  cairo_rotate(cr, -0.5);
  roundRect(cr, -11, -5.5, 22, 11, 2.5);
  shade(cr, pal::rose, 1.2);
  // The blue end is painted over the rose block and shares its right edge at 11, so the two must
  // keep the same height and corners.
  roundRect(cr, 2, -5.5, 9, 11, 2.5);
  shade(cr, pal::blue, 1.2);
  cairo_restore(cr);
}

void paintSizeTrack(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  // A wedge that shows the sizes growing: 1.6 units high at the left and h - 2 at the right. The
  // upper line ends at y = 1, just where the half circle starts. The rounded end reaches w - 5 + h
  // / 2, so it stays inside the image as long as h is at most 10.
  cairo_move_to(cr, 2, h / 2 - 0.8);
  cairo_line_to(cr, w - 4, 1);
  cairo_arc(cr, w - 4, h / 2, h / 2 - 1, -M_PI / 2, M_PI / 2);
  cairo_line_to(cr, 2, h / 2 + 0.8);
  cairo_close_path(cr);
  shade(cr, pal::stone, 0.9);
}

void paintPopupPad(cairo_t* cr, const ManifestEntry& e) {
  card(cr, 2, 2, e.width - 5, e.height - 6, 18, pal::cream, 2);
  sheen(cr, 12, 5, e.width - 24, 20, 0.45);
}

void paintColouringFrame(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  card(cr, 2, 2, w - 5, h - 6, 24, pal::sun, 2);
  // crayon-box dots around the rim
  const Rgb dots[] = {pal::red, pal::teal, pal::leaf, pal::blue, pal::plum, pal::orange};
  int i = 0;
  // The lower row is shifted by 15, half a step, and by three colours, so that facing dots differ.
  // The white sheet drawn after the loop runs from y = 18 to h - 22, which leaves both rows on the
  // rim.
  for (double x = 30; x < w - 20; x += 30, ++i) {
    circle(cr, x, 11, 3.2);
    flat(cr, dots[i % 6], 0.9);
    circle(cr, x + 15, h - 15, 3.2);
    flat(cr, dots[(i + 3) % 6], 0.9);
  }
  roundRect(cr, 22, 18, w - 44, h - 40, 14);
  shade(cr, pal::white, 1.6);
}

void paintBoothFrame(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  roundRect(cr, 1, 1, w - 2, h - 2, 8);
  shade(cr, pal::coral, 1.6);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, h - 4);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.92, 0.97, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.84, 0.93, 0.99);
  cairo_set_source(cr, g);
  roundRect(cr, 4, 4, w - 8, h - 8, 6);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (int i = 0; i < 40; ++i) {
    // A scatter that comes out the same on every run: multiples of 61.7 and 37.3, wrapped into the
    // frame with a margin of 14. With w = 228, star 4 gets 246.8, wrapped to 46.8, and stands at x
    // = 60.8. Both sides must be longer than 28 for the wrap to work.
    double x = 14 + std::fmod(i * 61.7, w - 28), y = 14 + std::fmod(i * 37.3, h - 28);
    star(cr, x, y, 3, 1.3);
    flat(cr, pal::white, 0.8);
  }
  text(cr, "Tap the camera for a photo", w / 2, h / 2, {16, pal::sky, true, 0.5, 0, pal::white, w - 40});
  roundRect(cr, 4, 4, w - 8, h - 8, 6);
  outline(cr, 1.2);
}

void paintPad(cairo_t* cr, const ManifestEntry& e) {
  card(cr, 1.5, 1.5, e.width - 4, e.height - 5, 10, pal::cream, 1.3);
  sheen(cr, 8, 3, e.width - 16, 12, 0.5);
}

void paintStripMask(cairo_t* cr, const ManifestEntry& e) {
  // opaque in the middle, fading out over the last few units at each end
  double w = e.width, h = e.height, fade = e.number(2, 10);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
  // Stops are fractions of the width: w = 200 with a fade of 10 gives 0.05 and 0.95. The fade has
  // to be less than half the width, or the two stops would change places. Only the opacity varies;
  // the colour is white throughout.
  cairo_pattern_add_color_stop_rgba(g, fade / w, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 1 - fade / w, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void paintShelf(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  // a treehouse cupboard: the icons stand on the plank 144 units down
  roundRect(cr, 14, 16, w - 28, h - 22, 14);
  flat(cr, pal::ink, 0.22);
  roundRect(cr, 10, 12, w - 24, h - 24, 14);
  shade(cr, pal::wood, 2);
  woodGrain(cr, 12, 14, w - 28, h - 28);
  roundRect(cr, 24, 44, w - 52, 100, 10);
  shade(cr, hex(0x8a5a3c), 1.6);
  // Shade inside the cupboard, darkest under its top edge and gone by the plank. It repeats the
  // recess's rounded rectangle so that it does not spill over the corners.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 44, 0, 144);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.25);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
  cairo_set_source(cr, g);
  roundRect(cr, 24, 44, w - 52, 100, 10);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Painted after the recess, whose lower edge at 144 it covers.
  roundRect(cr, 16, 140, w - 32, 9, 3);
  shade(cr, pal::bark, 1.6);
  // roof trim and little hanging lights
  cairo_move_to(cr, 4, 20);
  cairo_curve_to(cr, w / 3, 2, 2 * w / 3, 2, w - 4, 20);
  outline(cr, 1.2);
  for (int i = 0; i < 7; ++i) {
    double x = 20 + i * (w - 40) / 6.0;
    // A sine that keeps the lights just under the curved cord. With w = 200 the middle one, at x =
    // 100, comes out at y = 9, while the cord is at 6.5 there; towards the ends the lights drop
    // with the cord.
    double y = 20 - 14 * std::sin(M_PI * (x - 4) / (w - 8)) + 3;
    circle(cr, x, y, 3.4);
    shade(cr, i % 2 ? pal::sun : pal::rose, 1);
  }
  // lower cupboard doors
  for (int side = 0; side < 2; ++side) {
    // With w = 200 the doors run from 26 to 96 and from 104 to 174, with their knobs at 84 and
    // 114, near the gap between them. They reach down to h - 16, so the image has to be taller
    // than 172.
    roundRect(cr, 26 + side * (w / 2 - 22), 156, w / 2 - 30, h - 172, 8);
    shade(cr, lighten(pal::wood, 0.15), 1.4);
    circle(cr, side ? 36 + (w / 2 - 22) : w / 2 - 16, 156 + (h - 172) / 2, 2.5);
    shade(cr, pal::sun, 1);
  }
}

void paintColouringMask(cairo_t* cr, const ManifestEntry& e) {
  // the picture shows and takes touches inside this rounded window; the corners are left out
  roundRect(cr, 1, 1, e.width - 2, e.height - 2, 12);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

}  // namespace

// Pairs each painter's name with its function; a new painter needs a row here. The array is
// static, so the span remains valid after the return.
std::span<const NamedPainter> uiPainters() {
  static const NamedPainter painters[] = {
      {"heading", paintHeading},
      {"quillmark", paintQuillmark},
      {"training_banner", paintTrainingBanner},
      {"title", paintTitle},
      {"myvoice", paintMyVoice},
      {"rec_label", paintRecLabel},
      {"saved_label", paintSavedLabel},
      {"bar", paintBar},
      {"text_pad", paintTextPad},
      {"ribbon", paintRibbon},
      {"record_frame", paintRecordFrame},
      {"board", paintBoard},
      {"brush", paintBrush},
      {"brush_tip", paintBrushTip},
      {"colour_pad", paintColourPad},
      {"clear_eraser", paintClearEraser},
      {"size_track", paintSizeTrack},
      {"popup_pad", paintPopupPad},
      {"colouring_frame", paintColouringFrame},
      {"booth_frame", paintBoothFrame},
      {"pad", paintPad},
      {"strip_mask", paintStripMask},
      {"shelf", paintShelf},
      {"colouring_mask", paintColouringMask},
  };
  return painters;
}

}  // namespace art
