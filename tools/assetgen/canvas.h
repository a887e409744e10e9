#pragma once
// Drawing vocabulary shared by every painter: the palette, the shaded-and-outlined shape
// that gives the whole app its look, and lettering in the story font.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct Rgb {
  double r, g, b;
};

constexpr Rgb hex(uint32_t v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);
Rgb darken(Rgb c, double t);

// The soft palette of the whole app.
namespace pal {
inline constexpr Rgb ink = hex(0x3d3150);  // every outline
inline constexpr Rgb white = hex(0xffffff);
inline constexpr Rgb cream = hex(0xfff4dc);
inline constexpr Rgb paper = hex(0xfffaf0);
inline constexpr Rgb coral = hex(0xf4845f);
inline constexpr Rgb rose = hex(0xf7a6b5);
inline constexpr Rgb red = hex(0xe4574f);
inline constexpr Rgb sun = hex(0xffcf56);
inline constexpr Rgb orange = hex(0xf7a23b);
inline constexpr Rgb leaf = hex(0x8fcf6f);
inline constexpr Rgb grass = hex(0x7cc36a);
inline constexpr Rgb hill = hex(0xb9e29b);
inline constexpr Rgb forest = hex(0x4f9d5d);
inline constexpr Rgb sky = hex(0x9fd8f2);
inline constexpr Rgb skyLow = hex(0xe3f5fb);
inline constexpr Rgb teal = hex(0x47b5b0);
inline constexpr Rgb blue = hex(0x5b8fd9);
inline constexpr Rgb navy = hex(0x33407a);
inline constexpr Rgb lilac = hex(0xb9a2e6);
inline constexpr Rgb plum = hex(0x8a5fb5);
inline constexpr Rgb wood = hex(0xd99c62);
inline constexpr Rgb bark = hex(0x9a6442);
inline constexpr Rgb skin = hex(0xf8cba8);
inline constexpr Rgb skinTan = hex(0xc98b5e);
inline constexpr Rgb bear = hex(0xb67a4c);
inline constexpr Rgb stone = hex(0xb9b3c9);
inline constexpr Rgb gold = hex(0xffc83d);
}  // namespace pal

// Line art mode: shapes are drawn as black lines only, their insides left transparent.
void setLineArt(bool on);
bool lineArt();

inline constexpr double kLine = 1.5;  // outline width in content units

// Keeps the drawing state (source, clip, operator, matrix) for one scope: what a part of a
// drawing changes, it undoes when the scope ends, on every way out.
class SavedState {
 public:
  explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~SavedState() { cairo_restore(cr_); }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  cairo_t* cr_;
};

// A figure's own frame for one scope: origin at (x, y), turned by turn, then scaled by
// (sx, sy) (a negative sx mirrors it); the caller's frame comes back when the scope ends.
class Placed : SavedState {
 public:
  Placed(cairo_t* cr, double x, double y, double sx, double sy, double turn = 0) : SavedState(cr) {
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_scale(cr, sx, sy);
  }
  // Uniformly scaled by s.
  Placed(cairo_t* cr, double x, double y, double s) : Placed(cr, x, y, s, s) {}
};

void setColour(cairo_t* cr, Rgb c, double alpha = 1);
// Fills the current path with a top-lit gradient of base and outlines it; consumes the path.
void shade(cairo_t* cr, Rgb base, double line = kLine);
// Fills the current path flat, without outline (soft details); consumes the path.
void flat(cairo_t* cr, Rgb c, double alpha = 1);
// Fills the current path in the dark ink (eyes, pupils); also in line art; consumes the path.
void dark(cairo_t* cr);
// Strokes the current path in ink; consumes the path.
void outline(cairo_t* cr, double line = kLine);
// Strokes the current path in c, width wide, over an ink rim rimWidth wide (buttons' glyphs,
// wands, brushes); ignores line art; consumes the path.
void rimmedStroke(cairo_t* cr, Rgb c, double width, double rimWidth);
// A soft white sheen over the upper part of a box.
void sheen(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.35);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void circle(cairo_t* cr, double cx, double cy, double r);
void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points = 5, double turn = 0);
void heart(cairo_t* cr, double cx, double cy, double size);

struct TextStyle {
  double size = 12;
  Rgb fill = pal::ink;
  bool bold = true;
  double align = 0.5;  // 0 left, 0.5 centre, 1 right of x
  double outline = 0;  // width of a light rim around the letters
  Rgb rim = pal::white;
  double maxWidth = 0;  // shrink to fit when set
};
// Sets text in the story font with its vertical centre on y.
void text(cairo_t* cr, const std::string& s, double x, double y, const TextStyle& st);

}  // namespace art
