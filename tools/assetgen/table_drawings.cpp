// The tables of content-src/ name the drawings of their rows (a sticker's drawing, a page's
// scene); the manifest numbers rows in its painters' arguments. Checked once, before anything is
// drawn, so that a row or a drawing left out stops the build with the table and the row named.

#include <map>
#include <set>
#include <string>
#include <utility>

#include "tables/pages.h"
#include "tables/pieces.h"
#include "tables/stickers.h"
#include "tools/assetgen/painters.h"
#include "tools/assetgen/scenes.h"

namespace art {

namespace {

// These paths only name the tables in messages; nothing here opens them.
constexpr const char* kPagesTable = "content-src/book/pages.txt";
constexpr const char* kStickersTable = "content-src/booth/stickers.txt";
constexpr const char* kPiecesTable = "content-src/puzzle/pieces.txt";

// Which argument of a painter numbers a row of which table.
struct RowArgument {
  // Counted from 0: a piece gives its row in its second argument, the others in their first.
  std::size_t arg;
  const char* table;
  // Also the highest row number allowed, as rows count from 1.
  int rows;
};

// Keyed by painter name. A painter not listed is passed over by the check, so a new one that takes
// a row number has to be added.
const std::map<std::string, RowArgument> kRowArguments = {
    {"sticker", {0, kStickersTable, tables::kStickerCount}},
    {"page", {0, kPagesTable, tables::kPageCount}},
    {"page_video", {0, kPagesTable, tables::kPageCount}},
    {"page_thumb", {0, kPagesTable, tables::kPageCount}},
    {"piece", {1, kPiecesTable, tables::kPieceCount}},
    {"outline", {0, kPiecesTable, tables::kPieceCount}},
};

// Reduces a table to row numbers and drawing names, so that drawingProblems can check stickers and
// pages alike.
template <class Rows, class NameOf>
std::vector<NamedRow> named(const Rows& rows, NameOf nameOf) {
  std::vector<NamedRow> out;
  for (const auto& row : rows) out.push_back({row.number, nameOf(row)});
  return out;
}

}  // namespace

// Compares in both directions: a row naming an unknown drawing is reported, and so is a drawing
// that no row names. Several rows may share a drawing. An empty result means the two agree.
std::vector<std::string> drawingProblems(const std::vector<NamedRow>& rows,
                                         const std::vector<std::string_view>& drawings, const DrawingKind& kind) {
  std::vector<std::string> problems;
  const std::set<std::string_view> known(drawings.begin(), drawings.end());
  std::set<std::string_view> used;
  for (const NamedRow& row : rows) {
    used.insert(row.drawing);
    if (!known.count(row.drawing))
      problems.push_back(std::string(kind.table) + " row " + std::to_string(row.number) + ": no " + kind.what + " '" +
                         std::string(row.drawing) + "' in " + kind.file);
  }
  for (std::string_view name : drawings)
    if (!used.count(name))
      problems.push_back(std::string(kind.file) + ": the " + kind.what + " '" + std::string(name) + "' has no row in " +
                         kind.table);
  return problems;
}

// Collects every problem instead of stopping at the first: stickers, then pages, then the
// manifest's row numbers.
std::vector<std::string> tableDrawingProblems(const std::vector<assets::ManifestEntry>& entries) {
  std::vector<std::string> problems =
      drawingProblems(named(tables::kStickerRows, [](const tables::StickerRow& r) { return r.drawing; }),
                      stickerDrawingNames(), {kStickersTable, "drawing", "tools/assetgen/stickers.cpp"});
  for (std::string& p : drawingProblems(named(tables::kPageRows, [](const tables::PageRow& r) { return r.scene; }),
                                        storySceneNames(), {kPagesTable, "scene", "tools/assetgen/scenes.cpp"}))
    problems.push_back(std::move(p));
  for (const assets::ManifestEntry& e : entries) {
    const auto numbered = kRowArguments.find(e.painter);
    if (numbered == kRowArguments.end()) continue;
    const RowArgument& a = numbered->second;
    const double n = e.number(a.arg, 0);
    // A missing argument reads as 0 and so fails the first test; 2.5 fails the last, as the cast
    // makes it 2. The range is tested first, which keeps huge numbers away from the cast.
    if (n < 1 || n > a.rows || n != static_cast<int>(n))
      problems.push_back(e.path + " (manifest line " + std::to_string(e.line) + "): " + a.table + " has no row " +
                         (a.arg < e.args.size() ? e.args[a.arg] : std::string("(none given)")));
  }
  return problems;
}

}  // namespace art
