// Buttons and icons: each says what it does with one clear picture.

#include <cmath>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cast.h"
#include "tools/assetgen/painters.h"
#include "tools/assetgen/scenes.h"

namespace art {

namespace {

using assets::ManifestEntry;

// A raised button face: a soft drop shadow, a top-lit body, an outline and a sheen.
void buttonFace(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, double line = kLine) {
  // The shadow is the same shape moved right and down, drawn first so that only its lower right
  // edge shows. The sheen comes last, over the upper part of the body.
  roundRect(cr, x + 0.6, y + 1.4, w, h, r);
  flat(cr, pal::ink, 0.22);
  roundRect(cr, x, y, w, h, r);
  shade(cr, base, line);
  sheen(cr, x + w * 0.12, y + h * 0.06, w * 0.76, h * 0.36, 0.45);
}

// The round counterpart of buttonFace(), with the same layers in the same order. The shadow
// reaches 1.3 below the disc, so leave room for it at the picture's edge.
void discFace(cairo_t* cr, double cx, double cy, double r, Rgb base, double line = kLine) {
  circle(cr, cx + 0.5, cy + 1.3, r);
  flat(cr, pal::ink, 0.22);
  circle(cr, cx, cy, r);
  shade(cr, base, line);
  sheen(cr, cx - r * 0.6, cy - r * 0.85, r * 1.2, r * 0.8, 0.5);
}

// Paints the path the caller has just built. The fill must keep the path, as the outline needs it
// too.
void whiteGlyph(cairo_t* cr, double line = 1.0) {
  setColour(cr, pal::white);
  cairo_fill_preserve(cr);
  outline(cr, line);
}

// Only builds the path; the caller fills it. Angle 0 points up, M_PI down and -M_PI / 2 left. A
// path survives cairo_restore, so the arrow keeps its place and size while the caller's line width
// is not scaled by s.
void arrowGlyph(cairo_t* cr, double cx, double cy, double s, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, 0, -8);
  cairo_line_to(cr, 8, 1);
  cairo_line_to(cr, 3, 1);
  cairo_line_to(cr, 3, 8);
  cairo_line_to(cr, -3, 8);
  cairo_line_to(cr, -3, 1);
  cairo_line_to(cr, -8, 1);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Only builds the path, a small box opening into a cone towards the right; the caller paints it.
void speakerGlyph(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - 7 * s, cy - 3.5 * s);
  cairo_line_to(cr, cx - 3 * s, cy - 3.5 * s);
  cairo_line_to(cr, cx + 3 * s, cy - 9 * s);
  cairo_line_to(cr, cx + 3 * s, cy + 9 * s);
  cairo_line_to(cr, cx - 3 * s, cy + 3.5 * s);
  cairo_line_to(cr, cx - 7 * s, cy + 3.5 * s);
  cairo_close_path(cr);
}

// The corner radius is half the width, which makes the head a capsule. With y pointing down, the
// arc from 0 to M_PI is the lower half of a circle, the cradle under the head. Stem and foot join
// the same path, so one stroke draws all three.
void micGlyph(cairo_t* cr, double cx, double cy, double s) {
  roundRect(cr, cx - 4 * s, cy - 10 * s, 8 * s, 13 * s, 4 * s);
  shade(cr, pal::stone, 1);
  cairo_arc(cr, cx, cy, 6.5 * s, 0, M_PI);
  cairo_move_to(cr, cx, cy + 6.5 * s);
  cairo_line_to(cr, cx, cy + 10 * s);
  cairo_move_to(cr, cx - 4 * s, cy + 10 * s);
  cairo_line_to(cr, cx + 4 * s, cy + 10 * s);
  outline(cr, 1.6 * s);
}

// The hump goes first so that the body covers its lower edge. Sizes follow s but the line widths
// do not, so outlines keep their weight at any scale. At s = 1 the body is 30 wide.
void cameraGlyph(cairo_t* cr, double cx, double cy, double s, Rgb body) {
  roundRect(cr, cx - 6 * s, cy - 11 * s, 10 * s, 5 * s, 2 * s);
  shade(cr, darken(body, 0.2), 1);
  roundRect(cr, cx - 15 * s, cy - 8 * s, 30 * s, 19 * s, 4 * s);
  shade(cr, body);
  circle(cr, cx, cy + 1.5 * s, 7 * s);
  shade(cr, pal::navy);
  circle(cr, cx, cy + 1.5 * s, 4 * s);
  shade(cr, pal::sky, 0.8);
  circle(cr, cx - 1.5 * s, cy, 1.3 * s);
  flat(cr, pal::white);
  circle(cr, cx + 10 * s, cy - 4 * s, 1.8 * s);
  shade(cr, pal::sun, 0.8);
}

void pictureGlyph(cairo_t* cr, double cx, double cy, double s) {
  roundRect(cr, cx - 12 * s, cy - 9 * s, 24 * s, 18 * s, 2.5 * s);
  shade(cr, pal::white);
  // The hills run past the inner frame on both sides and below, and the clip trims them to it. The
  // restore lifts the clip again for whatever the caller draws next.
  cairo_save(cr);
  roundRect(cr, cx - 10 * s, cy - 7 * s, 20 * s, 14 * s, 1.5 * s);
  cairo_clip(cr);
  cairo_rectangle(cr, cx - 10 * s, cy - 7 * s, 20 * s, 14 * s);
  flat(cr, pal::sky);
  cairo_move_to(cr, cx - 11 * s, cy + 8 * s);
  cairo_line_to(cr, cx - 4 * s, cy - 1 * s);
  cairo_line_to(cr, cx + 1 * s, cy + 4 * s);
  cairo_line_to(cr, cx + 5 * s, cy + 0 * s);
  cairo_line_to(cr, cx + 11 * s, cy + 8 * s);
  cairo_close_path(cr);
  shade(cr, pal::grass, 0.8);
  circle(cr, cx + 5 * s, cy - 3.5 * s, 2 * s);
  flat(cr, pal::sun);
  cairo_restore(cr);
}

void puzzlePieceGlyph(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - 10 * s, cy - 10 * s);
  cairo_line_to(cr, cx - 3 * s, cy - 10 * s);
  cairo_arc(cr, cx, cy - 11 * s, 4 * s, M_PI * 0.8, M_PI * 2.2);
  cairo_line_to(cr, cx + 10 * s, cy - 10 * s);
  cairo_line_to(cr, cx + 10 * s, cy - 3 * s);
  cairo_arc(cr, cx + 11 * s, cy, 4 * s, M_PI * 1.3, M_PI * 2.7);
  cairo_line_to(cr, cx + 10 * s, cy + 10 * s);
  cairo_line_to(cr, cx + 3 * s, cy + 10 * s);
  cairo_arc_negative(cr, cx, cy + 9 * s, 4 * s, M_PI * 0.2, M_PI * 0.8 - 2 * M_PI);
  cairo_line_to(cr, cx - 10 * s, cy + 10 * s);
  cairo_line_to(cr, cx - 10 * s, cy + 3 * s);
  cairo_arc_negative(cr, cx - 9 * s, cy, 4 * s, M_PI * 0.7, M_PI * 1.3 - 2 * M_PI);
  cairo_close_path(cr);
}

// The picture moves up and left by 2 * s to make room for the tick badge, which overlaps its lower
// right corner. The whole reaches from about -14 * s to 15.5 * s across.
void saveGlyph(cairo_t* cr, double cx, double cy, double s) {
  pictureGlyph(cr, cx - 2 * s, cy - 2 * s, s);
  circle(cr, cx + 9 * s, cy + 7 * s, 6.5 * s);
  shade(cr, pal::leaf, 1);
  cairo_move_to(cr, cx + 5.5 * s, cy + 7 * s);
  cairo_line_to(cr, cx + 8.2 * s, cy + 9.8 * s);
  cairo_line_to(cr, cx + 12.5 * s, cy + 4.2 * s);
  cairo_set_line_width(cr, 2 * s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, pal::white);
  cairo_stroke(cr);
}


void paintSpeaker(cairo_t* cr, const ManifestEntry& e) {
  // A first number of 0 means muted: a grey disc and a red cross in place of the sound waves.
  bool on = e.number(0) != 0;
  discFace(cr, 19, 18.5, 16.5, on ? pal::teal : pal::stone, 1.6);
  // Set left of the disc's centre at 19, leaving room on the right for the waves or the cross.
  speakerGlyph(cr, 16, 18.5, 1.05);
  whiteGlyph(cr, 1.1);
  if (on) {
    for (double r : {5.5, 10.0}) {
      // Clears any current point, as cairo_arc would otherwise draw a line from it to the start of
      // the wave. The arc spans 0.9 radians either side of straight right.
      cairo_new_path(cr);
      cairo_arc(cr, 18, 18.5, r, -0.9, 0.9);
      cairo_set_line_width(cr, 2.4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      setColour(cr, pal::white);
      cairo_stroke(cr);
    }
  } else {
    cairo_move_to(cr, 22, 14);
    cairo_line_to(cr, 30, 23);
    cairo_move_to(cr, 30, 14);
    cairo_line_to(cr, 22, 23);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    rimmedStroke(cr, pal::red, 2.4, 4.2);
  }
}

void paintHome(cairo_t* cr, const ManifestEntry&) {
  // drawn at 0.43, so lines are thick here
  const double L = 3.5;
  // Shared by the shadow and the house itself, so the two outlines can't drift apart; only the
  // offset differs.
  auto house = [cr](double dx, double dy) {
    cairo_move_to(cr, 37.5 + dx, 6 + dy);
    cairo_line_to(cr, 71 + dx, 38 + dy);
    cairo_line_to(cr, 63 + dx, 38 + dy);
    cairo_line_to(cr, 63 + dx, 84 + dy);
    cairo_line_to(cr, 12 + dx, 84 + dy);
    cairo_line_to(cr, 12 + dx, 38 + dy);
    cairo_line_to(cr, 4 + dx, 38 + dy);
    cairo_close_path(cr);
  };
  house(1.5, 3);
  flat(cr, pal::ink, 0.25);
  house(0, 0);
  shade(cr, pal::cream, L);
  // The roof is a band laid over the gable: its outer edge follows the house's own outline and its
  // inner edge peaks 11 lower, at 17. Change the points here together with those in the outline
  // above.
  cairo_move_to(cr, 4, 38);
  cairo_line_to(cr, 37.5, 6);
  cairo_line_to(cr, 71, 38);
  cairo_line_to(cr, 60, 38);
  cairo_line_to(cr, 37.5, 17);
  cairo_line_to(cr, 15, 38);
  cairo_close_path(cr);
  shade(cr, pal::red, L);
  roundRect(cr, 28, 52, 19, 32, 9);
  shade(cr, pal::coral, L);
  circle(cr, 42, 69, 2.4);
  dark(cr);
  circle(cr, 37.5, 32, 6);
  // Even the thinner rim here has to survive the reduction: at 0.43 a line of 2.5 ends up about
  // 1.1 wide, and L about 1.5.
  shade(cr, pal::sun, 2.5);
}

void paintLogo(cairo_t* cr, const ManifestEntry&) {
  ellipse(cr, 26.5, 14, 24.5, 11.2);
  flat(cr, pal::ink, 0.25);
  ellipse(cr, 26, 13, 24.5, 11.2);
  shade(cr, pal::teal, 1.2);
  // The sheen comes before the word, so that it brightens the pebble and leaves the letters alone.
  sheen(cr, 8, 3, 36, 8, 0.45);
  text(cr, "pebble", 26, 13.2, {12.5, pal::white, true, 0.5, 2.2, pal::ink, 44});
}

void paintBarIcon(cairo_t* cr, const ManifestEntry& e) {
  // An entry with no argument, or with a word not listed below, still gets a plain button face
  // with no picture on it.
  const std::string what = e.args.empty() ? "" : e.args[0];
  Rgb face = pal::cream;
  if (what == "mic") face = hex(0xffe1e1);
  buttonFace(cr, 1.2, 1.5, 26.6, 30.5, 8, face, 1.3);
  double cx = 14.5, cy = 16.5;
  if (what == "down" || what == "up") {
    // One arrow serves both ways, turned by half a circle for down.
    arrowGlyph(cr, cx, cy, 1.1, what == "down" ? M_PI : 0);
    shade(cr, pal::teal, 1.2);
  } else if (what == "bookmark") {
    cairo_move_to(cr, cx - 6, cy - 9);
    cairo_line_to(cr, cx + 6, cy - 9);
    cairo_line_to(cr, cx + 6, cy + 10);
    cairo_line_to(cr, cx, cy + 5);
    cairo_line_to(cr, cx - 6, cy + 10);
    cairo_close_path(cr);
    shade(cr, pal::red, 1.2);
    // The star goes on after the ribbon, which would otherwise cover it.
    star(cr, cx, cy - 2, 3.2, 1.4);
    flat(cr, pal::sun);
  } else if (what == "pages") {
    // Four tiles in two rows: i % 2 gives the column and i / 2 the row. Tiles 0 and 3 are blue and
    // the others yellow, so equal colours lie on the diagonals.
    for (int i = 0; i < 4; ++i) {
      roundRect(cr, cx - 8.5 + (i % 2) * 9, cy - 8.5 + (i / 2) * 9, 8, 8, 1.5);
      shade(cr, i % 3 == 0 ? pal::sky : pal::sun, 1);
    }
  } else if (what == "pause") {
    // These are left edges. With a width of 4.5 the bars cover -6 to -1.5 and 2 to 6.5, leaving a
    // gap of 3.5.
    for (double x : {-6.0, 2.0}) {
      roundRect(cr, cx + x, cy - 8, 4.5, 16, 2);
      shade(cr, pal::blue, 1.1);
    }
  } else if (what == "play") {
    cairo_move_to(cr, cx - 5, cy - 9);
    cairo_line_to(cr, cx + 8, cy);
    cairo_line_to(cr, cx - 5, cy + 9);
    cairo_close_path(cr);
    shade(cr, pal::leaf, 1.2);
  } else if (what == "stop") {
    roundRect(cr, cx - 7, cy - 7, 14, 14, 2.5);
    shade(cr, pal::red, 1.2);
  } else if (what == "mic") {
    micGlyph(cr, cx, cy - 1, 1.0);
    // A red dot near the button's top right corner, clear of the microphone's head.
    circle(cr, cx + 7, cy - 9, 2.3);
    flat(cr, pal::red);
  }
}

void paintRoundButton(cairo_t* cr, const ManifestEntry& e) {
  const std::string what = e.args.empty() ? "" : e.args[0];
  double c = 15.5;
  // The two special faces are finished and returned from here, because the code after them paints
  // the white face that the remaining buttons share.
  if (what == "close") {
    discFace(cr, c, c - 0.5, 13.5, pal::coral, 1.4);
    cairo_move_to(cr, c - 5, c - 5.5);
    cairo_line_to(cr, c + 5, c + 4.5);
    cairo_move_to(cr, c + 5, c - 5.5);
    cairo_line_to(cr, c - 5, c + 4.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.6);
    setColour(cr, pal::white);
    cairo_stroke(cr);
    return;
  }
  if (what == "off") {
    // The record button with nothing to record from: greyed, its red gone.
    discFace(cr, c, c - 0.5, 13.5, hex(0xe4e1ea), 1.4);
    circle(cr, c, c - 0.5, 8);
    shade(cr, pal::stone, 1.1);
    return;
  }
  // Whatever is neither "close" nor "off" comes here. "record" gets the red disc, and any other
  // word, or none, gets the red square.
  discFace(cr, c, c - 0.5, 13.5, pal::white, 1.4);
  if (what == "record") {
    circle(cr, c, c - 0.5, 8);
    shade(cr, pal::red, 1.1);
  } else {
    roundRect(cr, c - 6.5, c - 7, 13, 13, 2.5);
    shade(cr, pal::red, 1.1);
  }
}

void paintNoMicrophone(cairo_t* cr, const ManifestEntry& e) {
  // Drawn for 26 x 26: a microphone struck through in red, as the muted speaker is.
  const double c = e.width / 2;
  // The pale disc keeps the microphone readable on any background. At a width of 26 it leaves a
  // margin of 1 all round.
  circle(cr, c, c, 12);
  flat(cr, pal::white, 0.9);
  micGlyph(cr, c, c - 0.5, 0.95);
  cairo_move_to(cr, c - 8.5, c - 8.5);
  cairo_line_to(cr, c + 8.5, c + 8.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Drawn last so that the stroke crosses the microphone.
  rimmedStroke(cr, pal::red, 2.4, 4.2);
}

void paintBack(cairo_t* cr, const ManifestEntry&) {
  discFace(cr, 19, 18.5, 16.5, pal::sun, 1.6);
  // A quarter turn back from up, so the arrow points left. It only leaves a path, which
  // whiteGlyph() then paints.
  arrowGlyph(cr, 18, 18.5, 1.25, -M_PI / 2);
  whiteGlyph(cr, 1.3);
}

void paintTrayArrow(cairo_t* cr, const ManifestEntry&) {
  // The tip is at (3, 19.5) and points left; the two curves round off the corners at the right. It
  // is called twice, first offset for the shadow and then in place.
  auto arrow = [cr](double dx, double dy) {
    cairo_move_to(cr, 3 + dx, 19.5 + dy);
    cairo_line_to(cr, 21 + dx, 3 + dy);
    cairo_curve_to(cr, 23.5 + dx, 1 + dy, 24 + dx, 5 + dy, 23.5 + dx, 6 + dy);
    cairo_line_to(cr, 23.5 + dx, 33 + dy);
    cairo_curve_to(cr, 24 + dx, 35 + dy, 23 + dx, 38 + dy, 21 + dx, 36 + dy);
    cairo_close_path(cr);
  };
  arrow(0.6, 1.2);
  flat(cr, pal::ink, 0.25);
  arrow(0, 0);
  shade(cr, pal::sun, 1.5);
  sheen(cr, 9, 8, 12, 10, 0.5);
}

void paintSaveButton(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  buttonFace(cr, 1.5, 1.5, w - 3.5, h - 4, 9, pal::leaf, 1.5);
  // The glyph grows with the shorter side, so it fits in wide and tall buttons alike: 54 by 45
  // gives a scale of 1.25.
  saveGlyph(cr, w / 2 - 1, h / 2 - 1, std::min(w, h) / 36);
}

void paintCameraButton(cairo_t* cr, const ManifestEntry& e) {
  double w = e.width, h = e.height;
  buttonFace(cr, 1.5, 1.5, w - 3.5, h - 4, 9, pal::sky, 1.5);
  // The scale is fixed here, unlike on the save button, so a larger entry only adds space around a
  // camera 30 wide.
  cameraGlyph(cr, w / 2, h / 2 + 0.5, 1.0, pal::coral);
}

void paintCameraPopup(cairo_t* cr, const ManifestEntry&) {
  roundRect(cr, 1.5, 2.5, 82, 44, 10);
  flat(cr, pal::ink, 0.2);
  roundRect(cr, 1, 1, 82, 44, 10);
  shade(cr, pal::cream, 1.4);
  // The two panels are centred at a quarter and three quarters of a width of 85. The glyphs and
  // words below repeat these centres, so move them together.
  for (double cx : {21.25, 63.75}) {
    roundRect(cr, cx - 18.5, 3, 37, 29, 7);
    shade(cr, pal::white, 1.1);
  }
  cameraGlyph(cr, 21.25, 18, 0.85, pal::coral);
  pictureGlyph(cr, 63.75, 17.5, 0.9);
  text(cr, "camera", 21.25, 39, {7, pal::ink, true});
  text(cr, "photos", 63.75, 39, {7, pal::ink, true});
}

void paintTrash(cairo_t* cr, const ManifestEntry&) {
  roundRect(cr, 6, 12, 25, 32, 4);
  flat(cr, pal::ink, 0.2);
  // The bin narrows from 25 at the top to 20 at the bottom.
  cairo_move_to(cr, 6, 12);
  cairo_line_to(cr, 31, 12);
  cairo_line_to(cr, 28.5, 43);
  cairo_line_to(cr, 8.5, 43);
  cairo_close_path(cr);
  shade(cr, pal::teal, 1.4);
  for (double x : {12.5, 18.5, 24.5}) {
    cairo_move_to(cr, x, 17);
    // Leans the outer ribs inwards to follow the sides: the one at 12.5 ends at 13.1, the one at
    // 24.5 at 23.9, and the middle one stays upright.
    cairo_line_to(cr, x - (x - 18.5) * 0.1, 38);
  }
  outline(cr, 1.4);
  // The lid comes after the bin and overlaps its top edge by half a unit, and the handle then
  // covers a little of the lid.
  roundRect(cr, 3, 6.5, 31, 6, 2.5);
  shade(cr, darken(pal::teal, 0.1), 1.4);
  roundRect(cr, 13.5, 2, 10, 5.5, 2);
  shade(cr, darken(pal::teal, 0.1), 1.3);
}

void paintTvIcon(cairo_t* cr, const ManifestEntry&) {
  // Aerials and feet are drawn before the cabinet, which starts at y = 20 and ends at 76 and so
  // hides their inner ends.
  cairo_move_to(cr, 42, 22);
  cairo_line_to(cr, 28, 5);
  cairo_move_to(cr, 43, 22);
  cairo_line_to(cr, 58, 3);
  outline(cr, 2.2);
  circle(cr, 28, 5, 3);
  shade(cr, pal::red, 1.2);
  circle(cr, 58, 3.5, 3);
  shade(cr, pal::red, 1.2);
  roundRect(cr, 16, 72, 10, 10, 3);
  shade(cr, pal::bark, 1.3);
  roundRect(cr, 59, 72, 10, 10, 3);
  shade(cr, pal::bark, 1.3);
  buttonFace(cr, 4, 20, 77, 56, 13, pal::wood, 1.8);
  // The clip gives the scene the screen's rounded corners, and the translate puts its origin at
  // the screen's top left. The sizes passed on match the screen's 50 by 42.
  cairo_save(cr);
  roundRect(cr, 11, 27, 50, 42, 9);
  cairo_clip(cr);
  cairo_translate(cr, 11, 27);
  drawVideoScene(cr, 50, 42, 5);
  cairo_restore(cr);
  // The rim waits until the clip is gone, as the clip would cut away the outer half of the line.
  roundRect(cr, 11, 27, 50, 42, 9);
  outline(cr, 1.6);
  circle(cr, 71, 37, 4);
  shade(cr, pal::sun, 1.2);
  circle(cr, 71, 52, 4);
  shade(cr, pal::teal, 1.2);
}

void paintEaselIcon(cairo_t* cr, const ManifestEntry&) {
  // legs
  cairo_move_to(cr, 30, 104);
  cairo_line_to(cr, 44, 14);
  cairo_move_to(cr, 70, 104);
  cairo_line_to(cr, 52, 14);
  cairo_move_to(cr, 48, 30);
  cairo_line_to(cr, 50, 100);
  // The three legs are separate lines in one path, so a single call paints them all. They go
  // first, and the canvas then covers their upper ends.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  rimmedStroke(cr, pal::wood, 4.5, 7.5);
  // canvas with a rainbow and a sun
  buttonFace(cr, 14, 12, 68, 54, 4, pal::paper, 1.8);
  // Keeps the little painting inside the paper. The rainbow's centre lies on the lower edge of the
  // clip, so its feet end there, and six bands of 5 from a radius of 34 leave a hole of 4.
  cairo_save(cr);
  roundRect(cr, 18, 16, 60, 46, 2);
  cairo_clip(cr);
  drawRainbow(cr, 48, 62, 34, 5);
  drawSun(cr, 67, 26, 5);
  cairo_restore(cr);
  // The ledge is drawn after the canvas, over its lower edge.
  roundRect(cr, 10, 64, 76, 6, 2);
  shade(cr, pal::bark, 1.5);
  // palette at the foot
  cairo_move_to(cr, 6, 92);
  cairo_curve_to(cr, 4, 78, 30, 74, 40, 82);
  cairo_curve_to(cr, 46, 87, 38, 90, 40, 95);
  cairo_curve_to(cr, 42, 101, 10, 106, 6, 92);
  cairo_close_path(cr);
  shade(cr, pal::wood, 1.5);
  const Rgb dots[] = {pal::red, pal::sun, pal::blue, pal::leaf};
  for (int i = 0; i < 4; ++i) {
    // The dabs step 6.5 to the right and every second one sits 4 higher, so they follow the
    // palette in a zigzag: (12, 88), (18.5, 84), (25, 88), (31.5, 84).
    circle(cr, 12 + i * 6.5, 88 - (i % 2) * 4, 2.6);
    shade(cr, dots[i], 0.9);
  }
  // brush across
  cairo_move_to(cr, 66, 106);
  cairo_line_to(cr, 90, 76);
  rimmedStroke(cr, pal::red, 3.5, 6);
  // The bristles cover the end of the handle at (90, 76).
  ellipse(cr, 91, 74, 3, 5);
  shade(cr, pal::blue, 1.2);
}

// At 1.55 the body is 46.5 wide and runs from 2.75 to 49.25 across.
void paintCameraIcon(cairo_t* cr, const ManifestEntry&) { cameraGlyph(cr, 26, 23, 1.55, pal::coral); }

void paintPuzzleIcon(cairo_t* cr, const ManifestEntry& e) {
  // Laid out for a width of 54. The height uses the same scale, so an entry of other proportions
  // gets empty space or a cut picture, not a stretched one.
  double s = e.width / 54;
  cairo_save(cr);
  cairo_scale(cr, s, s);
  puzzlePieceGlyph(cr, 20, 30, 1.2);
  shade(cr, pal::teal, 1.5);
  // Only the path of the second piece is built in the turned frame. Restoring before shade() keeps
  // its outline as thick as that of the first piece.
  cairo_save(cr);
  cairo_translate(cr, 36, 22);
  cairo_rotate(cr, 0.35);
  puzzlePieceGlyph(cr, 0, 0, 1.05);
  cairo_restore(cr);
  shade(cr, pal::sun, 1.5);
  sheen(cr, 26, 8, 20, 10, 0.4);
  cairo_restore(cr);
}

void paintBookIcon(cairo_t* cr, const ManifestEntry&) {
  roundRect(cr, 6, 5, 30, 49, 3);
  flat(cr, pal::ink, 0.2);
  // The pages lie 3 further right and 2 lower than the cover drawn next, so a strip of them shows
  // along those two edges.
  roundRect(cr, 7, 5, 28, 47, 3);
  shade(cr, pal::cream, 1.2);
  roundRect(cr, 3, 2, 29, 48, 4);
  shade(cr, pal::red, 1.5);
  // The spine is laid over the left edge of the cover, in a darker red.
  roundRect(cr, 3, 2, 6, 48, 3);
  shade(cr, darken(pal::red, 0.2), 1.2);
  star(cr, 20, 20, 8, 3.6);
  shade(cr, pal::gold, 1.1);
  roundRect(cr, 12, 33, 16, 3, 1.5);
  flat(cr, pal::white, 0.8);
  roundRect(cr, 12, 39, 12, 3, 1.5);
  flat(cr, pal::white, 0.8);
}

void paintKite(cairo_t* cr, const ManifestEntry&) {
  // The string runs down to y = 8, well past the kite's upper tip at 22 - 14 * 1.45 = 1.7, so the
  // kite drawn after it hides the end and no gap shows.
  cairo_move_to(cr, 19, 0);
  cairo_line_to(cr, 19, 8);
  outline(cr, 0.8);
  drawKite(cr, 19, 22, 1.45, 0.8);
}

}  // namespace

std::span<const NamedPainter> iconPainters() {
  // Pairs each name with its painter. The array is static because the span returned below does not
  // own it. A new icon needs an entry here as well as its function.
  static const NamedPainter painters[] = {
      {"speaker", paintSpeaker},
      {"home", paintHome},
      {"logo", paintLogo},
      {"icon", paintBarIcon},
      {"round_button", paintRoundButton},
      {"no_microphone", paintNoMicrophone},
      {"back", paintBack},
      {"tray_arrow", paintTrayArrow},
      {"save_button", paintSaveButton},
      {"camera_button", paintCameraButton},
      {"camera_popup", paintCameraPopup},
      {"trash", paintTrash},
      {"tv_icon", paintTvIcon},
      {"easel_icon", paintEaselIcon},
      {"camera_icon", paintCameraIcon},
      {"puzzle_icon", paintPuzzleIcon},
      {"book_icon", paintBookIcon},
      {"kite", paintKite},
  };
  return painters;
}

}  // namespace art
