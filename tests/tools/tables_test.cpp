// The tables of content-src/ (pages, stickers, pieces) and the image manifest as pebble_tablegen
// reads them when the build configures: what it refuses, naming the table and the row or the
// manifest's line, how the manifest grows with the tables, and the drawings the tables name.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tables/counts.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/painters.h"
#include "tools/tablegen/content_tables.h"
#include "tools/tablegen/manifest_source.h"
#include "tools/tablegen/number_words.h"
#include "tools/tablegen/table_headers.h"

namespace {

using namespace tablegen;

// Reads the file in binary, so that its bytes and line ends arrive as they stand. A file that
// cannot be opened gives an empty string.
std::string source(const std::string& relative) {
  std::ifstream in(std::string(PEBBLE_SOURCE_DIR) + "/content-src/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The four texts are read once, before the tests start, and are const. A test that needs a broken
// or longer table builds a new string from them.
const std::string kPages = source("book/pages.txt");
const std::string kStickers = source("booth/stickers.txt");
const std::string kPieces = source("puzzle/pieces.txt");
const std::string kManifestText = source("art/manifest.txt");

// The table's row that starts with its number, as written.
std::string rowLine(const std::string& table, int number) {
  // The space after the number is part of the match, so row 1 is not mistaken for row 14. Comment
  // lines do not begin with a number and are passed over.
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(std::to_string(number) + " ", 0) == 0) return line;
  ADD_FAILURE() << "no row " << number;
  return "";
}

// "row 2 (line 28)": how a refusal names the table's row.
std::string rowAt(const std::string& table, int number) {
  // Counts the lines of the file from 1, comments and blank lines included, because a refusal
  // names the line an editor shows. The row number alone would not give that.
  std::istringstream in(table);
  int line = 0;
  for (std::string text; std::getline(in, text);) {
    ++line;
    if (text.rfind(std::to_string(number) + " ", 0) == 0)
      return "row " + std::to_string(number) + " (line " + std::to_string(line) + ")";
  }
  return "no row";
}

// The text with one whole line replaced.
std::string replacedLine(std::string text, const std::string& line, const std::string& with) {
  // Looking for the line together with its line break makes the match end where the line ends.
  // Only the text before the break is replaced, so the number of lines, and with it each row's
  // line number, stays the same.
  const size_t at = text.find(line + "\n");
  EXPECT_NE(at, std::string::npos) << "the table no longer holds: " << line;
  if (at != std::string::npos) text.replace(at, line.size(), with);
  return text;
}

// A row's line with its cell at index column set to value.
std::string withCell(const std::string& line, size_t column, const std::string& value) {
  // Cells are split at any white space and joined again with single spaces. The table's alignment
  // is lost, which does not matter to a reader that goes by cells. Columns count from 0, and one
  // that is not there throws.
  std::istringstream in(line);
  std::vector<std::string> cells;
  for (std::string c; in >> c;) cells.push_back(c);
  cells.at(column) = value;
  std::string out;
  for (const std::string& c : cells) out += (out.empty() ? "" : " ") + c;
  return out;
}

// What reading refuses the text with, or "accepted".
std::string refusal(const std::function<void(const std::string&)>& read, const std::string& text) {
  // Only TableError counts as a refusal. Another exception leaves this function and fails the
  // test, so a crash in the reader is not taken for a proper message.
  try {
    read(text);
  } catch (const TableError& e) {
    return e.what();
  }
  return "accepted";
}

// Reads the tables anew on each call, so a test may change its own copy without touching
// another's.
ContentTables realTables() { return {readPages(kPages), readStickers(kStickers), readPieces(kPieces)}; }

// The result points into the manifest's own list, so the manifest must outlive it and stay
// unchanged meanwhile. A path that is not listed gives null, which callers assert on before they
// read it.
const ManifestImage* imageAt(const Manifest& m, const std::string& path) {
  const auto found = std::find_if(m.images.begin(), m.images.end(), [&](const ManifestImage& i) { return i.path == path; });
  return found == m.images.end() ? nullptr : &*found;
}

// One refusal to provoke: what names the case in the trace, text is the source to be read, and
// says is a part of the message it must give.
struct Refused {
  const char* what;
  std::string text;
  std::string says;
};

// Compares by substring, so a case may give only the part of the message it is about. Text that is
// read without complaint yields "accepted", which holds none of the expected parts and therefore
// fails.
void expectRefusals(const std::function<void(const std::string&)>& read, const std::vector<Refused>& cases) {
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string why = refusal(read, c.text);
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

// ---- the tables ------------------------------------------------------------------------------

TEST(ContentTables, RefuseRowsTheyCannotUseNamingTheTableAndTheRow) {
  // The last row is looked up by the compiled page count, so these cases still work on the final
  // page when pages are added.
  const std::string page2 = rowLine(kPages, 2), page14 = rowLine(kPages, tables::kPageCount);
  const std::string lastPage = std::to_string(tables::kPageCount);
  const std::string nextPage = std::to_string(tables::kPageCount + 1);
  // Column 8 is the spacer. With "none" there, the last page no longer closes the story.
  const std::string beforeLast = withCell(page14, 8, "none");
  // The cases start from the real table and spoil one thing each, so the message can be tied to
  // it. Calling page 2's records 48 breaks the sum with its groups of 47 and 0. The added page is
  // a copy of the closing row and still says "closing", so the refusal falls on the old row, which
  // is no longer last.
  expectRefusals([](const std::string& t) { readPages(t); },
                 {
                     {"a cell missing", replacedLine(kPages, page2, page2.substr(0, page2.rfind(' '))),
                      "content-src/book/pages.txt " + rowAt(kPages, 2) +
                          ": has 22 cells, the table's columns are 23: page scene records"},
                     {"rows out of order", replacedLine(kPages, page2, withCell(page2, 0, "3")),
                      "pages.txt " + rowAt(kPages, 2) + ": numbered 3, not 2: the rows count from 1 in order"},
                     {"groups that do not make up the page", replacedLine(kPages, page2, withCell(page2, 2, "48")),
                      "pages.txt " + rowAt(kPages, 2) + ": the groups' records (47 and 0) must make up the page's 48"},
                     {"a spacer of no kind", replacedLine(kPages, page2, withCell(page2, 8, "ending")),
                      rowAt(kPages, 2) + ": spacer 'ending' is none of none, end, line, closing"},
                     {"a length that is no number", replacedLine(kPages, page2, withCell(page2, 7, "22s")),
                      rowAt(kPages, 2) + ": length '22s' is not a number"},
                     {"a page after the closing one",
                      kPages + withCell(withCell(page14, 0, nextPage), 1, "notYetDrawn") + "\n",
                      "pages.txt row " + lastPage + ": the spacer 'closing' belongs to the last page (row " + nextPage +
                          ") and to no other"},
                     {"no closing page", replacedLine(kPages, page14, beforeLast),
                      "pages.txt row " + lastPage + ": the spacer 'closing' belongs to the last page"},
                     {"no rows", "# only comments\n", "content-src/book/pages.txt: the table has no rows"},
                 });
  const std::string sticker3 = rowLine(kStickers, 3);
  // The drawing in column 1 must be unique, so giving row 3 the name "balloon" clashes with the
  // row that has it. The height in column 3 must be above 0. The row with three cells shows that
  // the message also lists the columns expected.
  expectRefusals([](const std::string& t) { readStickers(t); },
                 {
                     {"a drawing given twice", replacedLine(kStickers, sticker3, withCell(sticker3, 1, "balloon")),
                      "content-src/booth/stickers.txt " + rowAt(kStickers, 3) + ": drawing balloon is another sticker's already"},
                     {"no size", replacedLine(kStickers, sticker3, withCell(sticker3, 3, "0")),
                      "stickers.txt " + rowAt(kStickers, 3) + ": h must be above 0, not 0"},
                     {"a row without its drawing", replacedLine(kStickers, sticker3, "3 22 32"),
                      "stickers.txt " + rowAt(kStickers, 3) + ": has 3 cells, the table's columns are 4: sticker drawing w h"},
                 });
  const std::string piece5 = rowLine(kPieces, 5);
  // A piece's place must be its own, so changing one cell of row 5 is enough to put it on another
  // piece. The column number must be whole: 1.5 is a valid number but not a valid place.
  expectRefusals([](const std::string& t) { readPieces(t); },
                 {
                     {"two pieces in one place", replacedLine(kPieces, piece5, withCell(piece5, 5, "1")),
                      "content-src/puzzle/pieces.txt " + rowAt(kPieces, 5) + ": another piece has its place already"},
                     {"a row not counted whole", replacedLine(kPieces, piece5, withCell(piece5, 6, "1.5")),
                      "pieces.txt " + rowAt(kPieces, 5) + ": col '1.5' is not a whole number"},
                 });
}

// ---- the manifest ----------------------------------------------------------------------------

TEST(ImageManifest, RunsOverTheCountsAndTakesTheTablesSizes) {
  const ContentTables tables = realTables();
  const Manifest m = expandManifest(kManifestText, tables);
  // The counts on the left come from the source texts expanded just now, those on the right from
  // the header compiled into the test. A difference means that the two no longer describe the same
  // content.
  EXPECT_EQ(m.counts.at("pages"), tables::kPageCount);
  EXPECT_EQ(m.counts.at("stickers"), tables::kStickerCount);
  EXPECT_EQ(m.counts.at("pieces"), tables::kPieceCount);
  EXPECT_EQ(m.counts.at("puzzles"), tables::kPuzzleCount);
  EXPECT_EQ(m.counts.at("pictures"), tables::kPictureCount);
  for (const PageRow& p : tables.pages) {
    const ManifestImage* text = imageAt(m, "content/image/record/page" + std::to_string(p.number) + "_text.png");
    ASSERT_NE(text, nullptr) << "page " << p.number;
    // Width and height are compared as the text written in the tables, not as numbers, so a change
    // of notation such as 20.50 for 20.5 would show as well.
    EXPECT_EQ(text->width + " " + text->height, p.textWidth.text + " " + p.textHeight.text);
    EXPECT_EQ(text->painter, "story");
  }
  for (const StickerRow& s : tables.stickers) {
    const std::string n = std::to_string(s.number);
    const ManifestImage* pad = imageAt(m, "content/image/booth/img" + n + ".png");
    const ManifestImage* picture = imageAt(m, "content/image/photo/img" + n + ".png");
    ASSERT_TRUE(pad && picture) << "sticker " << n;
    EXPECT_EQ(pad->width + " " + pad->height, s.width.text + " " + s.height.text);
    // The photo picture is drawn at six times the size of the pad's thumbnail. Here the numbers
    // are compared, since the product has no text in the table to match.
    EXPECT_EQ(std::stod(picture->width), 6 * s.width.value);
    EXPECT_EQ(std::stod(picture->height), 6 * s.height.value);
    EXPECT_EQ(picture->args, std::vector<std::string>{n});
  }
  // Two runs: the puzzle first ($n), the piece second ($m), whose row gives the size.
  const ManifestImage* piece = imageAt(m, "content/image/puzzle/img_2/6.png");
  ASSERT_NE(piece, nullptr);
  // Piece 6 is at index 5. Its size comes from the piece's row alone; the puzzle number only goes
  // into the path and the painter's arguments.
  EXPECT_EQ(piece->width + " " + piece->height, tables.pieces[5].width.text + " " + tables.pieces[5].height.text);
  EXPECT_EQ(piece->args, (std::vector<std::string>{"2", "6"}));
  // A size is written as the manifest writes it, so that the app's floats are its decimals.
  const ManifestImage* pad = imageAt(m, "content/image/coloring/color_pad.png");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->height, "38.2");
  // In the header the fraction gets an f suffix and the whole number stays as it is, so 210 and
  // 38.2 become 210 and 38.2f.
  EXPECT_NE(imagesHeader(m).find(R"({"content/image/coloring/color_pad.png", 210, 38.2f},)"), std::string::npos);
}

TEST(ImageManifest, GrowsWithItsTablesAndNothingElse) {
  const ContentTables before = realTables();
  // The number of images from the unchanged tables is the base for both cases below. Each adds one
  // row and must add exactly the images that run over that table.
  const size_t images = expandManifest(kManifestText, before).images.size();

  // One more sticker: its pad thumbnail and its picture at six times the size.
  const std::string next = std::to_string(tables::kStickerCount + 1);
  ContentTables stickers = before;
  // Reading the table does not ask whether the drawing exists, so an invented name will do. The
  // row is appended as text and goes through the same reader as the real ones.
  stickers.stickers = readStickers(kStickers + next + " notYetDrawn 30 20.5\n");
  const Manifest withSticker = expandManifest(kManifestText, stickers);
  EXPECT_EQ(withSticker.images.size(), images + 2);
  const ManifestImage* pad = imageAt(withSticker, "content/image/booth/img" + next + ".png");
  const ManifestImage* picture = imageAt(withSticker, "content/image/photo/img" + next + ".png");
  ASSERT_TRUE(pad && picture);
  EXPECT_EQ(pad->width + " " + pad->height, "30 20.5");
  // Six times 30 by 20.5 is 180 by 123. The product is written as a plain whole number, with no
  // trailing decimals.
  EXPECT_EQ(picture->width + " " + picture->height, "180 123");
  EXPECT_EQ(picture->painter + " " + picture->args.at(0), "sticker " + next);

  // One more page, the closing spacer moved onto it: its picture, clip thumbnail, strip
  // thumbnail and text image.
  const std::string page = std::to_string(tables::kPageCount + 1);
  const std::string last = rowLine(kPages, tables::kPageCount);
  ContentTables pages = before;
  // The spacer "closing" is allowed on the last page only. The old last row is therefore set to
  // "none", and its copy, with the next number, keeps "closing". Column 16 is the height of the
  // text image; 99 marks the new row so that its value can be recognised below.
  pages.pages = readPages(replacedLine(kPages, last, withCell(last, 8, "none")) +
                          withCell(withCell(withCell(last, 0, page), 1, "notYetDrawn"), 16, "99") + "\n");
  const Manifest withPage = expandManifest(kManifestText, pages);
  EXPECT_EQ(withPage.images.size(), images + 4);
  // These three images take the page number as their painter's argument. The text image is the
  // fourth and is checked apart, because its size comes from the page's row.
  for (const char* path : {"book/pagebg_", "book/video_", "book/thumb_"}) {
    const ManifestImage* image = imageAt(withPage, "content/image/" + std::string(path) + page + ".png");
    ASSERT_NE(image, nullptr) << path;
    EXPECT_EQ(image->args, std::vector<std::string>{page});
  }
  const ManifestImage* text = imageAt(withPage, "content/image/record/page" + page + "_text.png");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->height, "99");
  // The new count must also reach the CMake variables, or the build would go on with the old
  // number of pages.
  EXPECT_NE(countsCmake(withPage).find("set(PEBBLE_PAGE_COUNT " + page + ")"), std::string::npos);
}

// The package's descriptions count the content in words from the same counts.
TEST(CountsInWords, AsTheDescriptionsWriteThem) {
  // The cases cover each way a number is put together: single words up to twenty, a hyphen between
  // tens and units, and "and" after the hundreds only when something follows. So 100 has no "and"
  // while 102 does.
  const std::pair<int, const char*> cases[] = {{0, "zero"},
                                               {7, "seven"},
                                               {14, "fourteen"},
                                               {20, "twenty"},
                                               {35, "thirty-five"},
                                               {99, "ninety-nine"},
                                               {100, "one hundred"},
                                               {102, "one hundred and two"},
                                               {999, "nine hundred and ninety-nine"}};
  for (const auto& [n, words] : cases) EXPECT_EQ(numberInWords(n), words) << n;
  // The words cover 0 to 999. The nearest numbers outside throw instead of giving wrong text.
  EXPECT_THROW(numberInWords(-1), std::out_of_range);
  EXPECT_THROW(numberInWords(1000), std::out_of_range);
  const std::string cmake = countsCmake(expandManifest(kManifestText, realTables()));
  EXPECT_NE(cmake.find("set(PEBBLE_STICKER_COUNT_IN_WORDS " + numberInWords(tables::kStickerCount) + ")"),
            std::string::npos)
      << cmake;
}

TEST(ImageManifest, RefusesLinesItCannotUseNamingTheLine) {
  const ContentTables tables = realTables();
  const auto read = [&](const std::string& text) { expandManifest("# first line\n" + text, tables); };
  // A run goes upwards, so {3..1} holds nothing and is refused rather than dropped in silence. The
  // sizes fail in several ways: the table is unknown, the column is unknown, or the path has no
  // run over that table to say which row is meant.
  expectRefusals(read, {
                           {"fields missing", "content/image/a.png 10\n", "expected PATH WIDTH HEIGHT CONSUMER PAINTER"},
                           {"outside content/image", "images/a.png 10 10 shell icon\n", "path must be"},
                           {"not a PNG", "content/image/a.jpg 10 10 shell icon\n", "path must be"},
                           {"no size", "content/image/a.png 0 10 shell icon\n", "size must be positive"},
                           {"an empty run", "content/image/a_{3..1}.png 10 10 shell icon\n", "is empty"},
                           {"a count nobody keeps", "content/image/a_{1..dragons}.png 10 10 shell icon\n",
                            "'dragons' in content/image/a_{1..dragons}.png is neither a number nor a count"},
                           {"a table that is not there", "content/image/a_{1..pages}.png dragons.size shell icon\n",
                            "'dragons.size' is neither a size nor TABLE.COLUMN"},
                           {"a column the table has not", "content/image/a_{1..pages}.png pages.size shell icon\n",
                            "content-src/book/pages.txt has no size column size"},
                           {"a table size with no run over the table",
                            "content/image/a_{1..3}.png stickers.size shell icon\n",
                            "has no run {...stickers} to take rows of content-src/booth/stickers.txt"},
                           {"a factor of nothing", "content/image/a_{1..stickers}.png stickers.size*0 shell icon\n",
                            "the factor in stickers.size*0 must be a number above 0"},
                           {"an image listed twice",
                            "content/image/a_{1..3}.png 10 10 shell icon\ncontent/image/a_2.png 10 10 shell icon\n",
                            "line 3: content/image/a_2.png is listed already on line 2"},
                           {"a table's count counted again", "count pages 3\n",
                            "the count pages is the rows of content-src/book/pages.txt"},
                           {"a count of nothing", "count dragons 0\n", "count dragons must be a whole number above 0"},
                       });
  // The list above mostly checks the reasons. Here one image line and one count line show that
  // both kinds are reported with the file's name and the line number.
  for (const char* line : {"content/image/a.png 10\n", "count dragons 0\n"})
    EXPECT_NE(refusal(read, line).find("content-src/art/manifest.txt line 2: "), std::string::npos) << line;
}

// ---- the drawings the tables name ------------------------------------------------------------

TEST(TableDrawings, EveryRowHasItsDrawingAndEveryDrawingItsRow) {
  // With no images passed in, the real tables and the real drawings are compared with each other
  // and must match in both directions.
  EXPECT_EQ(art::tableDrawingProblems({}), std::vector<std::string>{});
  const art::DrawingKind stickers{"content-src/booth/stickers.txt", "drawing", "tools/assetgen/stickers.cpp"};
  // A small made-up pair of lists shows both directions: "balloon" is on both sides and raises
  // nothing, "kite" has a row but no drawing, and "crown" has a drawing but no row. The row's
  // problem comes first, with its number, 36, and not its place in the list.
  EXPECT_EQ(art::drawingProblems({{1, "balloon"}, {36, "kite"}}, {"balloon", "crown"}, stickers),
            (std::vector<std::string>{
                "content-src/booth/stickers.txt row 36: no drawing 'kite' in tools/assetgen/stickers.cpp",
                "tools/assetgen/stickers.cpp: the drawing 'crown' has no row in content-src/booth/stickers.txt"}));
}

TEST(TableDrawings, AManifestImageNumberingARowItsTableLacksIsRefused) {
  const std::string sticker = std::to_string(tables::kStickerCount + 1), page = std::to_string(tables::kPageCount + 1);
  // The first two images ask for the row just after the last one of their tables. The third names
  // a piece that exists, and it is there to show that a valid image is left out of the report.
  std::istringstream text("content/image/booth/img" + sticker + ".png 20 30 booth sticker " + sticker + "\n" +
                          "content/image/book/thumb_" + page + ".png 77 49 book page_thumb " + page + "\n" +
                          "content/image/puzzle/img_1/3.png 73 73 puzzle piece 1 3\n");
  // The whole list is compared, so an extra problem would fail as much as a missing one. The line
  // numbers are those of the expanded manifest given here, which has no comment in front and so
  // starts at 1.
  EXPECT_EQ(art::tableDrawingProblems(assets::parseManifest(text)),
            (std::vector<std::string>{
                "content/image/booth/img" + sticker + ".png (manifest line 1): content-src/booth/stickers.txt has no row " +
                    sticker,
                "content/image/book/thumb_" + page + ".png (manifest line 2): content-src/book/pages.txt has no row " +
                    page}));
}

}  // namespace
