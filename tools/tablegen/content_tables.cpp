/*
 * Turns the text of three content tables into typed rows and refuses input it cannot use. The
 * three readers share readRows, which pairs each split row with the reader's column names, checks
 * its number and hands its cells to the reader's lambda. Rules within a row are checked in that
 * lambda; rules across rows use a set the lambda captures, or a pass once all rows are read. Cells
 * are taken by position, so a column list and the indices in its lambda must change together.
 */
#include "tools/tablegen/content_tables.h"

#include <set>
#include <utility>

namespace tablegen {

namespace {

// The rows of a table, each with its cells under the table's columns and its number.
template <class Row, class Read>
std::vector<Row> readRows(std::string_view table, std::string_view text, const std::vector<std::string_view>& columns,
                          Read read) {
  std::vector<Row> rows;
  int number = 0;
  for (const TextRow& textRow : splitRows(text)) {
    const RowCells cells(table, textRow, ++number, columns);
    // The number must equal the row's position, so 1, 2, 4 is refused at the third row. Code that
    // looks up row n at index n - 1 depends on this.
    if (cells.whole(0) != number)
      cells.fail("numbered " + cells.word(0) + ", not " + std::to_string(number) + ": the rows count from 1 in order");
    rows.push_back(read(cells));
  }
  // A reader therefore never returns an empty vector.
  if (rows.empty()) throw TableError(std::string(table) + ": the table has no rows");
  return rows;
}

void requirePositive(const RowCells& cells, const Cell& c, const char* what) {
  // Negating the > also refuses a NaN, which a test for <= 0 would let through.
  if (!(c.value > 0)) cells.fail(std::string(what) + " must be above 0, not " + c.text);
}

const std::vector<std::string_view> kPageColumns = {
    "page", "scene", "records", "group1", "group2", "lines1", "lines2", "length", "spacer", "top-narrow",
    "top-wide", "lead", "clip", "clip-k", "clip-m", "text-w", "text-h", "from-x", "from-y", "from-zoom",
    "to-x", "to-y", "to-zoom"};

}  // namespace

std::vector<PageRow> readPages(std::string_view text) {
  std::vector<PageRow> pages = readRows<PageRow>(kPagesTable, text, kPageColumns, [&](const RowCells& c) {
    PageRow p;
    p.number = c.whole(0);
    p.scene = c.word(1);
    p.records = c.whole(2);
    p.group1 = c.whole(3);
    p.group2 = c.whole(4);
    p.lines1 = c.whole(5);
    p.lines2 = c.whole(6);
    p.lengthMs = c.number(7);
    // The words stand in the order of Spacer's enumerators because the choice is cast straight to
    // the enum: "closing", at index 3, becomes Spacer::Closing.
    p.spacer = static_cast<Spacer>(c.choice(8, {"none", "end", "line", "closing"}));
    p.textTopNarrow = c.number(9);
    p.textTopWide = c.number(10);
    p.timeDelay = c.number(11);
    p.anchor = static_cast<ClipAnchor>(c.choice(12, {"left", "right", "centre"}));
    p.k = c.number(13);
    p.m = c.number(14);
    p.textWidth = c.number(15);
    p.textHeight = c.number(16);
    for (std::size_t i = 0; i < 3; ++i) {
      p.from[i] = c.number(17 + i);
      p.to[i] = c.number(20 + i);
    }
    // Nine records may be split 5 and 4, or 9 and 0 for a page of one group.
    if (p.group1 < 1 || p.group2 < 0 || p.group1 + p.group2 != p.records)
      c.fail("the groups' records (" + std::to_string(p.group1) + " and " + std::to_string(p.group2) +
             ") must make up the page's " + std::to_string(p.records));
    // Both > 0 tests must agree: 4 records in group 2 with 0 lines is refused, and so is 0 records
    // with 2 lines.
    if (p.lines1 < 1 || (p.group2 > 0) != (p.lines2 > 0))
      c.fail("every sentence group needs its lines, and a page of one group no second line count");
    requirePositive(c, p.lengthMs, "length");
    requirePositive(c, p.textWidth, "text-w");
    requirePositive(c, p.textHeight, "text-h");
    return p;
  });
  // The story ends on its closing record, so the spacer before it moves with the last page.
  const int last = static_cast<int>(pages.size());
  // Needs the finished list, since no row can tell that it is the last. Comparing the two
  // conditions refuses both a last page without 'closing' and an earlier page with it.
  for (const PageRow& p : pages)
    if ((p.spacer == Spacer::Closing) != (p.number == last))
      throw TableError(std::string(kPagesTable) + " row " + std::to_string(p.number) +
                       ": the spacer 'closing' belongs to the last page (row " + std::to_string(last) +
                       ") and to no other");
  return pages;
}

std::vector<StickerRow> readStickers(std::string_view text) {
  std::set<std::string> drawings;
  return readRows<StickerRow>(kStickersTable, text, {"sticker", "drawing", "w", "h"}, [&](const RowCells& c) {
    StickerRow s{c.whole(0), c.word(1), c.number(2), c.number(3)};
    requirePositive(c, s.width, "w");
    requirePositive(c, s.height, "h");
    // The set lives outside the lambda so that it remembers the drawings of earlier rows.
    if (!drawings.insert(s.drawing).second) c.fail("drawing " + s.drawing + " is another sticker's already");
    return s;
  });
}

std::vector<PieceRow> readPieces(std::string_view text) {
  std::set<std::pair<int, int>> places;
  return readRows<PieceRow>(kPiecesTable, text, {"piece", "w", "h", "a", "b", "row", "col"}, [&](const RowCells& c) {
    PieceRow p{c.whole(0), c.number(1), c.number(2), c.number(3), c.number(4), c.whole(5), c.whole(6)};
    requirePositive(c, p.width, "w");
    requirePositive(c, p.height, "h");
    if (p.row < 1 || p.column < 1) c.fail("row and col count from 1");
    if (!places.insert({p.row, p.column}).second) c.fail("another piece has its place already");
    return p;
  });
}

}  // namespace tablegen
