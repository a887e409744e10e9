// The puzzles: each picture, its pieces (content-src/puzzle/pieces.txt) with real tabs and
// blanks, their outlines, the board and the chooser's previews. Pieces and outlines share one
// geometry, in content units from the content centre, so a piece is exactly the picture under its
// outline.

#include <cmath>

#include "tables/pieces.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/painters.h"
#include "tools/assetgen/scenes.h"

namespace art {

namespace {

using assets::ManifestEntry;

// Where each piece is drawn: its box centre (offset from the content centre) and size, tabs included.
struct PieceBox {
  double cx, cy, w, h;
};

// The box of piece i about its target centre, rounded to hundredths of a unit.
PieceBox boxOf(int i) {
  const tables::PieceRow& p = tables::kPieceRows[i - 1];
  auto hundredths = [](double v) { return std::round(v * 100) / 100; };
  const double w = p.width, h = p.height;
  return {hundredths(-w * p.a), hundredths(-h * p.b), w, h};
}

// The cut lines of the four-by-three grid, fitted to the boxes above.
constexpr double kCutX[5] = {-133.1, -60.5, 11.25, 82.8, 155.15};
constexpr double kCutY[4] = {-127.5, -55.2, 16.4, 87.45};

// Which side of each inner cut carries the tab: +1 the left (upper) piece, -1 the right (lower) one.
constexpr int kTabAcross[3][3] = {{+1, +1, -1}, {-1, +1, -1}, {+1, -1, +1}};  // [row][cut between columns]
constexpr int kTabDown[2][4] = {{-1, +1, -1, +1}, {-1, -1, +1, -1}};          // [cut between rows][column]

constexpr double kKnob = 25.5;  // reaches about 24.6 units past the cut, as the 25 of the boxes allow

// The finished picture on the board: 355 x 265 at 0.8, its top-left corner from the content centre.
constexpr double kPictureX = -131.05, kPictureY = -125.79, kPictureScale = 0.8;

// One side of a piece from (x0,y0) to (x1,y1); bulge +1 puts a tab outwards, -1 a blank, 0 straight.
void side(cairo_t* cr, double x0, double y0, double x1, double y1, int bulge) {
  if (bulge == 0) {
    cairo_line_to(cr, x1, y1);
    return;
  }
  double len = std::hypot(x1 - x0, y1 - y0);
  double tx = (x1 - x0) / len, ty = (y1 - y0) / len;
  double nx = ty * bulge, ny = -tx * bulge;  // outward for a clockwise walk
  auto at = [&](double u, double v, double& px, double& py) {
    px = x0 + tx * u * len + nx * v * kKnob;
    py = y0 + ty * u * len + ny * v * kKnob;
  };
  double ax, ay, bx, by, cx, cy;
  at(0.38, 0, ax, ay);
  cairo_line_to(cr, ax, ay);
  const double curves[3][6] = {{0.42, 0.25, 0.30, 0.55, 0.36, 0.80},
                               {0.40, 1.02, 0.60, 1.02, 0.64, 0.80},
                               {0.70, 0.55, 0.58, 0.25, 0.62, 0.0}};
  for (const auto& c : curves) {
    at(c[0], c[1], ax, ay);
    at(c[2], c[3], bx, by);
    at(c[4], c[5], cx, cy);
    cairo_curve_to(cr, ax, ay, bx, by, cx, cy);
  }
  cairo_line_to(cr, x1, y1);
}

// The outline of piece i in content units from the content centre.
void piecePath(cairo_t* cr, int i) {
  const tables::PieceRow& piece = tables::kPieceRows[i - 1];
  int row = piece.row - 1, col = piece.column - 1;
  double l = kCutX[col], r = kCutX[col + 1], t = kCutY[row], b = kCutY[row + 1];
  int top = row > 0 ? kTabDown[row - 1][col] * -1 : 0;
  int bottom = row < 2 ? kTabDown[row][col] : 0;
  int left = col > 0 ? kTabAcross[row][col - 1] * -1 : 0;
  int right = col < 3 ? kTabAcross[row][col] : 0;
  cairo_new_path(cr);
  cairo_move_to(cr, l, t);
  side(cr, l, t, r, t, top);
  side(cr, r, t, r, b, right);
  side(cr, r, b, l, b, bottom);
  side(cr, l, b, l, t, left);
  cairo_close_path(cr);
}

// Moves the origin to the content centre as seen from piece i's own image.
void toPieceImage(cairo_t* cr, int i) {
  const PieceBox b = boxOf(i);
  cairo_translate(cr, b.w / 2 - b.cx, b.h / 2 - b.cy);
}

void pictureOnBoard(cairo_t* cr, int n) {
  cairo_save(cr);
  cairo_translate(cr, kPictureX, kPictureY);
  cairo_scale(cr, kPictureScale, kPictureScale);
  cairo_rectangle(cr, 0, 0, 355, 265);
  cairo_clip(cr);
  drawPuzzlePicture(cr, 355, 265, n);
  cairo_restore(cr);
}

int arg(const ManifestEntry& e, size_t i) { return static_cast<int>(e.number(i, 1)); }


void paintPuzzlePicture(cairo_t* cr, const ManifestEntry& e) { drawPuzzlePicture(cr, e.width, e.height, arg(e, 0)); }

void paintPiece(cairo_t* cr, const ManifestEntry& e) {
  int n = arg(e, 0), i = arg(e, 1);
  toPieceImage(cr, i);
  piecePath(cr, i);
  cairo_clip(cr);
  pictureOnBoard(cr, n);
}

void paintOutline(cairo_t* cr, const ManifestEntry& e) {
  int i = arg(e, 0);
  toPieceImage(cr, i);
  piecePath(cr, i);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.99, 0.96, 0.88, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.93, 0.88, 0.97, 0.9);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // the edge is drawn inside the piece only, so an uncovered neighbour shows the bare picture
  cairo_set_line_width(cr, 3.2);
  setColour(cr, pal::lilac, 0.9);
  cairo_stroke_preserve(cr);
  double dash[] = {3, 3};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1.2);
  setColour(cr, pal::plum, 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void paintPuzzleBoard(cairo_t* cr, const ManifestEntry& e) {
  // the board is shown squeezed by these factors: draw in the units it is seen in
  double sx = e.number(0, 1), sy = e.number(1, 1);
  double w = e.width * sx, h = e.height * sy;
  cairo_scale(cr, 1 / sx, 1 / sy);
  roundRect(cr, 1.5, 2.5, w - 3, h - 3, 12);
  flat(cr, pal::ink, 0.25);
  roundRect(cr, 0.8, 0.8, w - 3, h - 3, 12);
  shade(cr, pal::wood, 1.6);
  roundRect(cr, 4, 4, w - 9.5, h - 9.5, 8);
  shade(cr, hex(0x8a5a3c), 1);
}

void paintPuzzlePreview(cairo_t* cr, const ManifestEntry& e) {
  int n = arg(e, 0);
  double w = e.width, h = e.height;
  drawPuzzlePicture(cr, w, h, n);
  // the cut lines, faint, so the picture reads as a puzzle
  for (int i = 1; i <= tables::kPieceCount; ++i) {
    cairo_save(cr);
    cairo_scale(cr, w / (355 * kPictureScale), h / (265 * kPictureScale));
    cairo_translate(cr, -kPictureX, -kPictureY);
    piecePath(cr, i);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, pal::white, 0.75);
    cairo_stroke(cr);
  }
}

}  // namespace

std::span<const NamedPainter> jigsawPainters() {
  static const NamedPainter painters[] = {
      {"puzzle_picture", paintPuzzlePicture},
      {"puzzle_preview", paintPuzzlePreview},
      {"puzzle_board", paintPuzzleBoard},
      {"piece", paintPiece},
      {"outline", paintOutline},
  };
  return painters;
}

}  // namespace art
