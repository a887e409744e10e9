#pragma once
// Painters draw one manifest entry into a cairo context already scaled so that one unit
// is one content unit of the entry's size (width x height).

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace art {

using Painter = void (*)(cairo_t* cr, const assets::ManifestEntry& e);

// The painter of that name, or nullptr.
Painter findPainter(const std::string& name);

// Painters by family; each file registers its own in painters.cpp.
void paintSpeaker(cairo_t*, const assets::ManifestEntry&);
void paintHome(cairo_t*, const assets::ManifestEntry&);
void paintLogo(cairo_t*, const assets::ManifestEntry&);
void paintBarIcon(cairo_t*, const assets::ManifestEntry&);
void paintRoundButton(cairo_t*, const assets::ManifestEntry&);
void paintNoMicrophone(cairo_t*, const assets::ManifestEntry&);
void paintBack(cairo_t*, const assets::ManifestEntry&);
void paintTrayArrow(cairo_t*, const assets::ManifestEntry&);
void paintSaveButton(cairo_t*, const assets::ManifestEntry&);
void paintCameraButton(cairo_t*, const assets::ManifestEntry&);
void paintCameraPopup(cairo_t*, const assets::ManifestEntry&);
void paintTrash(cairo_t*, const assets::ManifestEntry&);
void paintTvIcon(cairo_t*, const assets::ManifestEntry&);
void paintEaselIcon(cairo_t*, const assets::ManifestEntry&);
void paintCameraIcon(cairo_t*, const assets::ManifestEntry&);
void paintPuzzleIcon(cairo_t*, const assets::ManifestEntry&);
void paintBookIcon(cairo_t*, const assets::ManifestEntry&);
void paintKite(cairo_t*, const assets::ManifestEntry&);

void paintHeading(cairo_t*, const assets::ManifestEntry&);
void paintQuillmark(cairo_t*, const assets::ManifestEntry&);
void paintTrainingBanner(cairo_t*, const assets::ManifestEntry&);
void paintTitle(cairo_t*, const assets::ManifestEntry&);
void paintMyVoice(cairo_t*, const assets::ManifestEntry&);
void paintRecLabel(cairo_t*, const assets::ManifestEntry&);
void paintSavedLabel(cairo_t*, const assets::ManifestEntry&);
void paintBar(cairo_t*, const assets::ManifestEntry&);
void paintTextPad(cairo_t*, const assets::ManifestEntry&);
void paintRibbon(cairo_t*, const assets::ManifestEntry&);
void paintRecordFrame(cairo_t*, const assets::ManifestEntry&);
void paintBoard(cairo_t*, const assets::ManifestEntry&);
void paintBrush(cairo_t*, const assets::ManifestEntry&);
void paintBrushTip(cairo_t*, const assets::ManifestEntry&);
void paintColourPad(cairo_t*, const assets::ManifestEntry&);
void paintClearEraser(cairo_t*, const assets::ManifestEntry&);
void paintSizeTrack(cairo_t*, const assets::ManifestEntry&);
void paintPopupPad(cairo_t*, const assets::ManifestEntry&);
void paintColouringFrame(cairo_t*, const assets::ManifestEntry&);
void paintBoothFrame(cairo_t*, const assets::ManifestEntry&);
void paintPad(cairo_t*, const assets::ManifestEntry&);
void paintStripMask(cairo_t*, const assets::ManifestEntry&);
void paintShelf(cairo_t*, const assets::ManifestEntry&);

void paintMenuBackground(cairo_t*, const assets::ManifestEntry&);
void paintGroup(cairo_t*, const assets::ManifestEntry&);
void paintGirl(cairo_t*, const assets::ManifestEntry&);
void paintAirship(cairo_t*, const assets::ManifestEntry&);
void paintAirshipHandle(cairo_t*, const assets::ManifestEntry&);
void paintPage(cairo_t*, const assets::ManifestEntry&);
void paintPageVideo(cairo_t*, const assets::ManifestEntry&);
void paintPageThumb(cairo_t*, const assets::ManifestEntry&);
void paintTrainingBackground(cairo_t*, const assets::ManifestEntry&);
void paintKitchenBackground(cairo_t*, const assets::ManifestEntry&);
void paintTrainingVideo(cairo_t*, const assets::ManifestEntry&);
void paintCookingVideo(cairo_t*, const assets::ManifestEntry&);

void paintLineDrawing(cairo_t*, const assets::ManifestEntry&);
void paintColouringPreview(cairo_t*, const assets::ManifestEntry&);
void paintColouringMask(cairo_t*, const assets::ManifestEntry&);

void paintPuzzlePicture(cairo_t*, const assets::ManifestEntry&);
void paintPuzzlePreview(cairo_t*, const assets::ManifestEntry&);
void paintPuzzleBoard(cairo_t*, const assets::ManifestEntry&);
void paintPiece(cairo_t*, const assets::ManifestEntry&);
void paintOutline(cairo_t*, const assets::ManifestEntry&);

void paintSticker(cairo_t*, const assets::ManifestEntry&);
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
