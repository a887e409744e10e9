#pragma once
// The image manifest as the build writes it out (BUILD/generated/tables/manifest.txt, from
// content-src/art/manifest.txt and the tables it names): one line per image, read by the asset
// generator and by the tests that compare it with the app and the generated files.
//
// Line form:  PATH WIDTH HEIGHT CONSUMER PAINTER [ARG...]
//   PATH      "content/image/..."
//   WIDTH/HEIGHT  size in content units (decimals allowed); pixels are the rounded size at 1x
//             and the rounded double size in "name@2x.png"
//   CONSUMER  the app folder whose screens load the image (shell, menu, book, colouring, ...)
//   PAINTER   the drawing routine; "story" marks images another tool makes
// '#' starts a comment.

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace assets {

struct ManifestEntry {
  std::string path;  // "content/image/menu/bg.png"
  double width = 0, height = 0;
  std::string consumer;
  std::string painter;
  std::vector<std::string> args;
  int line = 0;

  // "menu" for "content/image/menu/bg.png": the generator's unit of work.
  std::string group() const {
    const std::string root = "content/image/";
    auto end = path.find('/', root.size());
    return path.substr(root.size(), end - root.size());
  }
  // Path below the content folder: "image/menu/bg.png".
  std::string relative() const { return path.substr(std::string("content/").size()); }
  std::string relative2x() const {
    auto r = relative();
    return r.substr(0, r.size() - 4) + "@2x.png";
  }
  int pixelWidth(int scale) const { return static_cast<int>(std::lround(width * scale)); }
  int pixelHeight(int scale) const { return static_cast<int>(std::lround(height * scale)); }
  bool madeElsewhere() const { return painter == "story"; }
  double number(size_t i, double fallback = 0) const { return i < args.size() ? std::stod(args[i]) : fallback; }
};

inline std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// Parses manifest text; throws std::runtime_error naming the line on a malformed entry.
inline std::vector<ManifestEntry> parseManifest(std::istream& in) {
  std::vector<ManifestEntry> out;
  std::string text;
  for (int lineNo = 1; std::getline(in, text); ++lineNo) {
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    ManifestEntry e;
    if (!(words >> e.path)) continue;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("manifest line " + std::to_string(lineNo) + ": " + why);
    };
    if (!(words >> e.width >> e.height >> e.consumer >> e.painter)) fail("expected PATH WIDTH HEIGHT CONSUMER PAINTER");
    if (e.path.rfind("content/image/", 0) != 0 || e.path.size() < 5 || e.path.substr(e.path.size() - 4) != ".png")
      fail("path must be content/image/....png");
    if (e.width <= 0 || e.height <= 0) fail("size must be positive");
    for (std::string a; words >> a;) e.args.push_back(a);
    e.line = lineNo;
    out.push_back(e);
  }
  return out;
}

inline std::vector<ManifestEntry> loadManifest(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read manifest " + file);
  return parseManifest(in);
}

}  // namespace assets
