#pragma once
// Painters draw one manifest entry into a cairo context already scaled so that one unit
// is one content unit of the entry's size (width x height).

#include <cairo.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace art {

using Painter = void (*)(cairo_t* cr, const assets::ManifestEntry& e);

// The painter of that name, or nullptr.
Painter findPainter(const std::string& name);

// A painter under the name the manifest's lines give it.
struct NamedPainter {
  const char* name;
  Painter paint;
};

// Each family of painters, listed in its own file: a new painter is written and named there.
std::span<const NamedPainter> iconPainters();       // icons.cpp: controls and menu icons
std::span<const NamedPainter> uiPainters();         // ui.cpp: bars, pads, frames and labels
std::span<const NamedPainter> picturePainters();    // pictures.cpp: backgrounds, the story's pages, videos
std::span<const NamedPainter> colouringPainters();  // colouring.cpp: the line drawings and previews
std::span<const NamedPainter> jigsawPainters();     // jigsaw.cpp: puzzle pictures, pieces and outlines
std::span<const NamedPainter> stickerPainters();    // stickers.cpp

// The names of the sticker drawings, as content-src/booth/stickers.txt gives them.
std::vector<std::string_view> stickerDrawingNames();

// A row of a table that names its drawing, and what the table calls its drawings and where they are.
struct NamedRow {
  int number;
  std::string_view drawing;
};
struct DrawingKind {
  const char* table;  // "content-src/booth/stickers.txt"
  const char* what;   // "drawing"
  const char* file;   // "tools/assetgen/stickers.cpp"
};
// The rows against the drawings there are, one to one: a row whose drawing is not among them
// ("content-src/booth/stickers.txt row 36: no drawing 'kite' in tools/assetgen/stickers.cpp"), a
// drawing no row names.
std::vector<std::string> drawingProblems(const std::vector<NamedRow>& rows,
                                         const std::vector<std::string_view>& drawings, const DrawingKind& kind);

// What keeps the tables and the drawings apart, each problem naming its table and row: a row of
// content-src/booth/stickers.txt or content-src/book/pages.txt whose drawing is not there, a
// drawing no row names, an image of the manifest numbering a sticker, page or piece its table
// does not have. Empty when they fit.
std::vector<std::string> tableDrawingProblems(const std::vector<assets::ManifestEntry>& entries);

}  // namespace art
