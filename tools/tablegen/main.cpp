// pebble_tablegen: reads the tables of content-src/ and the image manifest, checks them, and
// writes what the rest of the build reads from them. CMake runs it when it configures.
// usage: pebble_tablegen --source CONTENT_SRC_DIR --out GENERATED_DIR
// Writes GENERATED_DIR/tables/: counts.h, pages.h, stickers.h, pieces.h, images.h (for C++),
// counts.cmake and manifest.txt (the manifest, one line per image), each only when it changes,
// so that what includes it is rebuilt only then.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/tablegen/content_tables.h"
#include "tools/tablegen/manifest_source.h"
#include "tools/tablegen/table_headers.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw tablegen::TableError("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeIfChanged(const fs::path& file, const std::string& text) {
  std::error_code ec;
  if (fs::exists(file, ec) && readFile(file) == text) return;
  fs::create_directories(file.parent_path());
  const fs::path partial = file.string() + ".partial";
  std::ofstream(partial, std::ios::binary) << text;
  fs::rename(partial, file);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path source, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--source") source = argv[i + 1];
    else if (flag == "--out") out = argv[i + 1];
  }
  if (source.empty() || out.empty()) {
    std::cerr << "usage: pebble_tablegen --source CONTENT_SRC_DIR --out GENERATED_DIR\n";
    return 2;
  }
  try {
    using namespace tablegen;
    ContentTables tables;
    tables.pages = readPages(readFile(source / "book/pages.txt"));
    tables.stickers = readStickers(readFile(source / "booth/stickers.txt"));
    tables.pieces = readPieces(readFile(source / "puzzle/pieces.txt"));
    const Manifest manifest = expandManifest(readFile(source / "art/manifest.txt"), tables);
    const fs::path dir = out / "tables";
    writeIfChanged(dir / "counts.h", countsHeader(manifest));
    writeIfChanged(dir / "pages.h", pagesHeader(tables));
    writeIfChanged(dir / "stickers.h", stickersHeader(tables));
    writeIfChanged(dir / "pieces.h", piecesHeader(tables));
    writeIfChanged(dir / "images.h", imagesHeader(manifest));
    writeIfChanged(dir / "counts.cmake", countsCmake(manifest));
    writeIfChanged(dir / "manifest.txt", manifestText(manifest));
  } catch (const std::exception& e) {
    std::cerr << "pebble_tablegen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
