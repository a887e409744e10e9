#pragma once
// The tables of content-src/ that more than one part of the build reads: the book's pages, the
// photo booth's stickers and the puzzles' pieces. Each is read and checked here once; the build
// writes from them what the app, the generators, CMake and the tests read.

#include <string>
#include <string_view>
#include <vector>

#include "tools/tablegen/text_table.h"

namespace tablegen {

inline constexpr std::string_view kPagesTable = "content-src/book/pages.txt";
inline constexpr std::string_view kStickersTable = "content-src/booth/stickers.txt";
inline constexpr std::string_view kPiecesTable = "content-src/puzzle/pieces.txt";

enum class Spacer { None, AtEnd, EndingALine, Closing };
enum class ClipAnchor { FromLeft, FromRight, FromCentre };

struct PageRow {
  int number = 0;
  std::string scene;
  int records = 0, group1 = 0, group2 = 0, lines1 = 0, lines2 = 0;
  Cell lengthMs;
  Spacer spacer = Spacer::None;
  Cell textTopNarrow, textTopWide, timeDelay;
  ClipAnchor anchor = ClipAnchor::FromLeft;
  Cell k, m;
  Cell textWidth, textHeight;
  Cell from[3], to[3];  // x, y, zoom
};

struct StickerRow {
  int number = 0;
  std::string drawing;
  Cell width, height;
};

struct PieceRow {
  int number = 0;
  Cell width, height, a, b;
  int row = 0, column = 0;
};

// Each reads one table's text and refuses it, naming the table and the row, when a row cannot
// be used or the rows do not fit together.
std::vector<PageRow> readPages(std::string_view text);
std::vector<StickerRow> readStickers(std::string_view text);
std::vector<PieceRow> readPieces(std::string_view text);

struct ContentTables {
  std::vector<PageRow> pages;
  std::vector<StickerRow> stickers;
  std::vector<PieceRow> pieces;
};

}  // namespace tablegen
