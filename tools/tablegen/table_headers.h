#pragma once
// What the build writes from the tables for the code that reads them: C++ headers of constexpr
// arrays in namespace tables (for the app, the generators and the tests) and the counts for CMake.

#include <string>

#include "tools/tablegen/content_tables.h"
#include "tools/tablegen/manifest_source.h"

namespace tablegen {

// "tables/counts.h": the number of pages, stickers, pieces, puzzles and colouring pictures, in
// figures (kPageCount) and in words (kPageCountInWords).
std::string countsHeader(const Manifest& manifest);
// "tables/pages.h", "tables/stickers.h", "tables/pieces.h": one row per row of the table.
std::string pagesHeader(const ContentTables& tables);
std::string stickersHeader(const ContentTables& tables);
std::string piecesHeader(const ContentTables& tables);
// "tables/images.h": every image of the manifest and its size, by path.
std::string imagesHeader(const Manifest& manifest);
// "tables/counts.cmake": the counts as PEBBLE_PAGE_COUNT and its like, and in words as
// PEBBLE_PAGE_COUNT_IN_WORDS.
std::string countsCmake(const Manifest& manifest);

}  // namespace tablegen
