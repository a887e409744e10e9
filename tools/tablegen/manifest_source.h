#pragma once
// The image manifest as written (content-src/art/manifest.txt) turned into one line per image:
// its numbered runs counted out, the counts and sizes the tables hold filled in.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tablegen/content_tables.h"

namespace tablegen {

inline constexpr std::string_view kManifest = "content-src/art/manifest.txt";

// One image of the manifest, its size as the line or the table writes it.
struct ManifestImage {
  std::string path;
  std::string width, height;
  std::string consumer, painter;
  std::vector<std::string> args;
  int line = 0;  // of the manifest as written
};

struct Manifest {
  std::map<std::string, int> counts;  // every count a run may name: the tables' and the manifest's own
  std::vector<ManifestImage> images;  // in the manifest's order
};

// Refuses a line it cannot use, naming the manifest's line.
Manifest expandManifest(std::string_view text, const ContentTables& tables);

// The manifest written out whole, one line per image, in the form tools/assetgen/manifest.h reads.
std::string manifestText(const Manifest& manifest);

}  // namespace tablegen
