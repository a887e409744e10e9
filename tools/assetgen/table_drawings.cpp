// The tables of content-src/ name the drawings of their rows (a sticker's drawing, a page's
// scene); the manifest numbers rows in its painters' arguments. Checked once, before anything is
// drawn, so that a row or a drawing left out stops the build with the table and the row named.

#include <map>
#include <set>
#include <string>

#include "tables/pages.h"
#include "tables/pieces.h"
#include "tables/stickers.h"
#include "tools/assetgen/painters.h"
#include "tools/assetgen/scenes.h"

namespace art {

namespace {

constexpr const char* kPagesTable = "content-src/book/pages.txt";
constexpr const char* kStickersTable = "content-src/booth/stickers.txt";
constexpr const char* kPiecesTable = "content-src/puzzle/pieces.txt";

// Each row's drawing is one of the drawings, and each drawing is some row's.
template <class Rows, class NameOf>
void matchDrawings(const Rows& rows, NameOf nameOf, const std::vector<std::string_view>& drawings,
                   const char* table, const char* kind, const char* where, std::vector<std::string>& problems) {
  const std::set<std::string_view> known(drawings.begin(), drawings.end());
  std::set<std::string_view> used;
  for (const auto& row : rows) {
    const std::string_view name = nameOf(row);
    used.insert(name);
    if (!known.count(name))
      problems.push_back(std::string(table) + " row " + std::to_string(row.number) + ": no " + kind + " '" +
                         std::string(name) + "' in " + where);
  }
  for (std::string_view name : drawings)
    if (!used.count(name))
      problems.push_back(std::string(where) + ": the " + kind + " '" + std::string(name) + "' has no row in " + table);
}

// Which argument of a painter numbers a row of which table.
struct RowArgument {
  std::size_t arg;
  const char* table;
  int rows;
};

const std::map<std::string, RowArgument> kRowArguments = {
    {"sticker", {0, kStickersTable, tables::kStickerCount}},
    {"page", {0, kPagesTable, tables::kPageCount}},
    {"page_video", {0, kPagesTable, tables::kPageCount}},
    {"page_thumb", {0, kPagesTable, tables::kPageCount}},
    {"piece", {1, kPiecesTable, tables::kPieceCount}},
    {"outline", {0, kPiecesTable, tables::kPieceCount}},
};

}  // namespace

std::vector<std::string> tableDrawingProblems(const std::vector<assets::ManifestEntry>& entries) {
  std::vector<std::string> problems;
  matchDrawings(tables::kStickerRows, [](const tables::StickerRow& r) { return r.drawing; }, stickerDrawingNames(),
                kStickersTable, "drawing", "tools/assetgen/stickers.cpp", problems);
  matchDrawings(tables::kPageRows, [](const tables::PageRow& r) { return r.scene; }, storySceneNames(), kPagesTable,
                "scene", "tools/assetgen/scenes.cpp", problems);
  for (const assets::ManifestEntry& e : entries) {
    const auto numbered = kRowArguments.find(e.painter);
    if (numbered == kRowArguments.end()) continue;
    const RowArgument& a = numbered->second;
    const double n = e.number(a.arg, 0);
    if (n < 1 || n > a.rows || n != static_cast<int>(n))
      problems.push_back(e.path + " (manifest line " + std::to_string(e.line) + "): " + a.table + " has no row " +
                         (a.arg < e.args.size() ? e.args[a.arg] : std::string("(none given)")));
  }
  return problems;
}

}  // namespace art
