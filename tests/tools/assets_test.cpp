// The image manifest against the generated content and against the paths the app loads. The
// manifest read is the one the build writes out whole from content-src/art/manifest.txt and the
// tables it names (tests/tools/tables_test.cpp holds how it is written).
//
// How the app's image paths are found: every string literal in the code of app/**/*.{h,cpp}
// (comments are skipped) that starts with "content/image/", or with an image folder's name
// and "/" (code that joins _GTable.imgDir, "content/image/", with "coloring/..."), is either a
// whole path ("content/image/menu/bg.png"), a folder ("content/image/menu/", joined in the
// same file with bare names such as "bg.png" or stems such as "image_"), or the fixed part
// before a number ("content/image/book/pagebg_" + n + ".png", "content/image/puzzle/img_" + n +
// "/" + i + ".png", "content/image/record/page" + n + "_text.png").
//
// Nothing the app asks for may be missing from the manifest, and nothing in the manifest may go
// unasked for.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/puzzle/piece_table.h"
#include "tables/counts.h"
#include "tests/tools/image_files.h"
#include "tools/assetgen/manifest.h"

namespace fs = std::filesystem;

namespace {

const std::string kContent = PEBBLE_TEST_CONTENT_DIR;
const std::string kSource = PEBBLE_SOURCE_DIR;

const std::vector<assets::ManifestEntry>& manifest() {
  static const auto entries = assets::loadManifest(std::string(PEBBLE_BUILD_DIR) + "/generated/tables/manifest.txt");
  return entries;
}

std::string listed(const std::vector<std::string>& items, size_t most = 12) {
  std::ostringstream out;
  for (size_t i = 0; i < items.size() && i < most; ++i) out << "\n  " << items[i];
  if (items.size() > most) out << "\n  ... and " << items.size() - most << " more";
  return out.str();
}

// ---- the manifest format -------------------------------------------------------------------

TEST(ImageManifest, ReadsOneImageALineAndRejectsMalformedLines) {
  std::istringstream text(
      "# comment\n"
      "content/image/book/pagebg_4.png 570 360 book page 4  # line 31\n"
      "\n"
      "content/image/coloring/border.png 407.5 38.2 colouring frame\n");
  auto entries = assets::parseManifest(text);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "content/image/book/pagebg_4.png");
  EXPECT_EQ(entries[0].args, std::vector<std::string>{"4"});
  EXPECT_EQ(entries[0].group(), "book");
  EXPECT_EQ(entries[0].relative2x(), "image/book/pagebg_4@2x.png");
  EXPECT_EQ(entries[1].line, 4);
  EXPECT_EQ(entries[1].pixelWidth(1), 408);
  EXPECT_EQ(entries[1].pixelWidth(2), 815);
  EXPECT_EQ(entries[1].pixelHeight(1), 38);
  EXPECT_EQ(entries[1].pixelHeight(2), 76);

  const char* bad[] = {
      "content/image/a.png 10\n",                // fields missing
      "images/a.png 10 10 shell icon\n",         // outside content/image
      "content/image/a.jpg 10 10 shell icon\n",  // not a PNG
      "content/image/a.png 0 10 shell icon\n",   // no size
  };
  for (const char* line : bad) {
    std::istringstream in(std::string("# first line\n") + line);
    try {
      assets::parseManifest(in);
      ADD_FAILURE() << "accepted: " << line;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

TEST(ImageManifest, ListsEveryPathOnce) {
  std::map<std::string, int> seen;
  std::vector<std::string> twice;
  for (const auto& e : manifest())
    if (seen[e.path]++) twice.push_back(e.path);
  EXPECT_TRUE(twice.empty()) << "listed twice:" << listed(twice);
  EXPECT_GT(manifest().size(), 300u);
}

// ---- the generated files -------------------------------------------------------------------

TEST(GeneratedImages, EveryImageHasItsPixelSizeAt1xAnd2x) {
  std::vector<std::string> faults;
  for (const auto& e : manifest()) {
    if (e.madeElsewhere()) continue;
    for (int scale : {1, 2}) {
      const std::string file = kContent + "/" + (scale == 1 ? e.relative() : e.relative2x());
      auto size = testimg::pngSize(file);
      testimg::Size want{e.pixelWidth(scale), e.pixelHeight(scale)};
      if (!size)
        faults.push_back(file + ": missing or not a PNG");
      else if (!(*size == want))
        faults.push_back(file + ": " + std::to_string(size->w) + "x" + std::to_string(size->h) + ", want " +
                         std::to_string(want.w) + "x" + std::to_string(want.h));
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << listed(faults);
}

// The record panel's page texts are set by the story tool; once it has run they must all be there.
TEST(GeneratedImages, StoryToolImagesHaveTheirTableSizes) {
  std::vector<const assets::ManifestEntry*> story;
  for (const auto& e : manifest())
    if (e.madeElsewhere()) story.push_back(&e);
  ASSERT_EQ(story.size(), static_cast<size_t>(tables::kPageCount));
  bool any = std::any_of(story.begin(), story.end(),
                         [](auto* e) { return fs::exists(kContent + "/" + e->relative()); });
  if (!any) GTEST_SKIP() << "the story tool has not made the page text images in this build";
  std::vector<std::string> faults;
  for (auto* e : story) {
    auto size = testimg::pngSize(kContent + "/" + e->relative());
    if (!size || !(*size == testimg::Size{e->pixelWidth(1), e->pixelHeight(1)})) faults.push_back(e->path);
    if (auto big = testimg::pngSize(kContent + "/" + e->relative2x()))
      if (!(*big == testimg::Size{e->pixelWidth(2), e->pixelHeight(2)})) faults.push_back(e->relative2x());
  }
  EXPECT_TRUE(faults.empty()) << "missing or of the wrong size:" << listed(faults);
}

TEST(GeneratedImages, NoImageIsGeneratedOutsideTheManifest) {
  std::set<std::string> expected;
  for (const auto& e : manifest()) {
    expected.insert(e.relative());
    expected.insert(e.relative2x());
  }
  std::vector<std::string> strays;
  for (const auto& f : fs::recursive_directory_iterator(kContent + "/image")) {
    if (!f.is_regular_file() || f.path().extension() != ".png") continue;
    std::string rel = fs::relative(f.path(), kContent).generic_string();
    if (!expected.count(rel)) strays.push_back(rel);
  }
  EXPECT_TRUE(strays.empty()) << "images nobody listed:" << listed(strays);
}

// ---- the generated images' bytes ----------------------------------------------------------
//
// tests/tools/image_hashes.txt holds the SHA-256 of every image the art generator draws, as
// sha256sum writes it. A change meant to leave the drawings alone (reshaping the generator, a
// library update) must leave every byte alone; a drawing changed on purpose comes with the list
// rewritten by the command below, and the list's diff shows which images it changed.

const std::string kHashList = kSource + "/tests/tools/image_hashes.txt";
const char* const kRewriteHashes =
    "\nIf these images changed on purpose, rewrite the list and commit it with the change:"
    "\n  bash scripts/image_hashes.sh [BUILD_DIR]";

using Hashes = std::map<std::string, std::string>;  // path below the content folder -> hash

// "HASH  PATH" lines, as sha256sum prints them.
Hashes readHashes(std::istream& in) {
  Hashes hashes;
  std::string hash, path;
  while (in >> hash >> path) hashes[path] = hash;
  return hashes;
}

// Paths below the content folder of every image the generator draws, both scales.
std::set<std::string> drawnImages() {
  std::set<std::string> paths;
  for (const auto& e : manifest()) {
    if (e.madeElsewhere()) continue;
    paths.insert(e.relative());
    paths.insert(e.relative2x());
  }
  return paths;
}

// Hashes of the files at paths below dir, by one sha256sum run; a missing file is left out.
Hashes hashFiles(const std::string& dir, const std::set<std::string>& paths) {
  std::string command = "cd '" + dir + "' && sha256sum --";
  for (const auto& p : paths) command += " '" + p + "'";
  command += " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  std::istringstream in(out);
  return readHashes(in);
}

TEST(GeneratedImageBytes, HashListNamesExactlyTheImagesTheGeneratorDraws) {
  std::ifstream in(kHashList);
  ASSERT_TRUE(in) << "cannot read " << kHashList << kRewriteHashes;
  Hashes listedHashes = readHashes(in);
  std::set<std::string> drawn = drawnImages();
  std::vector<std::string> unlisted, stale;
  for (const auto& p : drawn)
    if (!listedHashes.count(p)) unlisted.push_back(p);
  for (const auto& [p, hash] : listedHashes)
    if (!drawn.count(p)) stale.push_back(p);
  EXPECT_TRUE(unlisted.empty()) << "drawn but not in the hash list:" << listed(unlisted) << kRewriteHashes;
  EXPECT_TRUE(stale.empty()) << "in the hash list but no longer drawn:" << listed(stale) << kRewriteHashes;
}

TEST(GeneratedImageBytes, EveryImageMatchesItsListedHash) {
  std::ifstream in(kHashList);
  ASSERT_TRUE(in) << "cannot read " << kHashList << kRewriteHashes;
  Hashes want = readHashes(in);
  std::set<std::string> drawn = drawnImages();
  for (const auto& p : drawn) ASSERT_EQ(p.find('\''), std::string::npos) << "unquotable path " << p;
  Hashes got = hashFiles(kContent, drawn);
  std::vector<std::string> changed, missing;
  for (const auto& p : drawn) {
    auto have = got.find(p);
    auto listedHash = want.find(p);
    if (have == got.end())
      missing.push_back(p);
    else if (listedHash != want.end() && listedHash->second != have->second)
      changed.push_back(p);
  }
  EXPECT_TRUE(missing.empty()) << "not generated:" << listed(missing);
  EXPECT_TRUE(changed.empty()) << changed.size() << " images differ from their listed hash:" << listed(changed)
                               << kRewriteHashes;
}

// ---- the app's image paths -----------------------------------------------------------------

struct SourceRefs {
  std::string file;
  std::vector<std::string> paths;     // whole paths
  std::vector<std::string> folders;   // "content/image/menu/"
  std::vector<std::string> prefixes;  // "content/image/book/pagebg_"
  std::vector<std::string> names;     // bare "bg.png"
  std::vector<std::string> stems;     // bare "image_", for a folder + stem + number
};

// The string literals of C++ code, outside comments.
std::vector<std::string> literals(const std::string& code) {
  std::vector<std::string> out;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
    } else if (code.compare(i, 2, "/*") == 0) {
      i = code.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (code[i] == '\'') {
      for (++i; i < code.size() && code[i] != '\''; ++i)
        if (code[i] == '\\') ++i;
    } else if (code[i] == '"') {
      std::string s;
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\\') ++i;
        s += code[i];
      }
      out.push_back(s);
    }
  }
  return out;
}

std::vector<SourceRefs> appSources() {
  static const std::regex bareName(R"(^[A-Za-z0-9_.\-]+\.png$)"), stem(R"(^[A-Za-z0-9_]+$)");
  std::set<std::string> groups;
  for (const auto& e : manifest()) groups.insert(e.group() + "/");
  std::vector<SourceRefs> out;
  for (const auto& f : fs::recursive_directory_iterator(kSource + "/app")) {
    auto ext = f.path().extension();
    if (!f.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(f.path());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    SourceRefs refs;
    refs.file = fs::relative(f.path(), kSource).generic_string();
    for (std::string s : literals(text)) {
      auto slash = s.find('/');
      if (slash != std::string::npos && groups.count(s.substr(0, slash + 1))) s = "content/image/" + s;
      if (s.rfind("content/image/", 0) == 0) {
        if (s == "content/image/") continue;  // the image root itself (imgDir)
        if (s.size() > 4 && s.substr(s.size() - 4) == ".png")
          refs.paths.push_back(s);
        else if (s.back() == '/')
          refs.folders.push_back(s);
        else
          refs.prefixes.push_back(s);
      } else if (std::regex_match(s, bareName)) {
        refs.names.push_back(s);
      } else if (std::regex_match(s, stem)) {
        refs.stems.push_back(s);
      }
    }
    out.push_back(refs);
  }
  return out;
}

// The numbered part after a prefix: "3.png", "3_text.png", "3/12.png".
bool numbered(const std::string& prefix, const std::string& path) {
  static const std::regex rest(R"(^[0-9]+(_text)?\.png$|^[0-9]+/[0-9]+\.png$)");
  return path.rfind(prefix, 0) == 0 && std::regex_match(path.substr(prefix.size()), rest);
}

std::set<std::string> manifestPaths() {
  std::set<std::string> paths;
  for (const auto& e : manifest()) paths.insert(e.path);
  return paths;
}

TEST(AppImagePaths, EveryImageTheAppLoadsIsInTheManifest) {
  const auto paths = manifestPaths();
  std::vector<std::string> missing;
  for (const auto& src : appSources()) {
    for (const auto& p : src.paths)
      if (!paths.count(p)) missing.push_back(src.file + ": " + p);
    for (const auto& prefix : src.prefixes)
      if (std::none_of(paths.begin(), paths.end(), [&](const std::string& p) { return numbered(prefix, p); }))
        missing.push_back(src.file + ": " + prefix + "<n>...");
    if (src.folders.empty()) continue;
    for (const auto& name : src.names)
      if (std::none_of(src.folders.begin(), src.folders.end(), [&](auto& f) { return paths.count(f + name); }))
        missing.push_back(src.file + ": " + name + " in none of its folders");
  }
  EXPECT_TRUE(missing.empty()) << "the app loads images the manifest does not have:" << listed(missing, 40);
}

TEST(AppImagePaths, EveryManifestImageIsLoaded) {
  const auto sources = appSources();
  auto referenced = [&](const std::string& path) {
    for (const auto& src : sources) {
      if (std::count(src.paths.begin(), src.paths.end(), path)) return true;
      for (const auto& prefix : src.prefixes)
        if (numbered(prefix, path)) return true;
      for (const auto& folder : src.folders) {
        if (numbered(folder, path)) return true;
        for (const auto& name : src.names)
          if (folder + name == path) return true;
        for (const auto& stem : src.stems)
          if (numbered(folder + stem, path)) return true;
      }
    }
    return false;
  };
  std::vector<std::string> unused;
  for (const auto& e : manifest())
    if (!referenced(e.path)) unused.push_back(e.path + " (" + e.consumer + ")");
  EXPECT_TRUE(unused.empty()) << "generated but loaded by no screen:" << listed(unused, 40);
}

// ---- what the pictures must be -------------------------------------------------------------

// A piece where the puzzle puts it: its target centre from the content centre and its size, as
// the piece table gives them; the finished picture is 355 x 265 drawn at 0.8 with its top-left
// corner at (-131.05, -125.79) from the content centre.
struct Piece {
  double cx, cy, w, h;
};
Piece pieceAt(int i) {
  const app::puzzle::PieceSpec& p = app::puzzle::piece(i);
  const plat::Point at = app::puzzle::targetCentre(i, 0, 0);
  return {at.x, at.y, p.width, p.height};
}
constexpr double kPictureLeft = -131.05, kPictureTop = -125.79, kPictureScale = 0.8;

std::string image(const std::string& rel) { return kContent + "/image/" + rel; }

TEST(PuzzleImages, EveryPieceIsThePictureUnderItsOutline) {
  for (int n = 1; n <= tables::kPuzzleCount; ++n) {
    auto picture = testimg::load(image("puzzle/img_" + std::to_string(n) + "@2x.png"));
    ASSERT_TRUE(picture) << "puzzle picture " << n;
    for (int i = 1; i <= tables::kPieceCount; ++i) {
      SCOPED_TRACE("puzzle " + std::to_string(n) + " piece " + std::to_string(i));
      auto piece = testimg::load(image("puzzle/img_" + std::to_string(n) + "/" + std::to_string(i) + ".png"));
      auto outline = testimg::load(image("puzzle_out/" + std::to_string(i) + ".png"));
      ASSERT_TRUE(piece && outline);
      ASSERT_EQ(piece->w, outline->w);
      ASSERT_EQ(piece->h, outline->h);
      const Piece p = pieceAt(i);
      long compared = 0, shapeDiffers = 0, covered = 0, outside = 0;
      double colourError = 0;
      int minX = piece->w, maxX = -1, minY = piece->h, maxY = -1;
      for (int y = 0; y < piece->h; ++y) {
        for (int x = 0; x < piece->w; ++x) {
          const auto& a = piece->at(x, y);
          const auto o = outline->at(x, y).a;
          if (o > 128) {
            covered += 1;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
          }
          // the same point of the finished picture, at 2x; beyond the picture a piece is empty
          double cx = p.cx - p.w / 2 + x + 0.5, cy = p.cy - p.h / 2 + y + 0.5;
          double right = kPictureLeft + 355 * kPictureScale, bottom = kPictureTop + 265 * kPictureScale;
          if (cx + 0.5 <= kPictureLeft || cx - 0.5 >= right || cy + 0.5 <= kPictureTop || cy - 0.5 >= bottom) {
            outside += a.a != 0;
            continue;
          }
          if (cx - 0.5 < kPictureLeft || cx + 0.5 > right || cy - 0.5 < kPictureTop || cy + 0.5 > bottom) continue;
          int px = static_cast<int>((cx - kPictureLeft) / kPictureScale * 2);
          int py = static_cast<int>((cy - kPictureTop) / kPictureScale * 2);
          // soft edges differ in how they blend; wholly in or out they must agree
          shapeDiffers += (a.a == 255 && o < 128) || (a.a == 0 && o > 128);
          if (a.a < 255) continue;
          const auto& b = picture->at(px, py);
          colourError += (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0;
          ++compared;
        }
      }
      const long area = static_cast<long>(piece->w) * piece->h;
      ASSERT_GT(compared, area / 3);
      EXPECT_LT(colourError / compared, 8.0) << "the piece shows another part of its picture";
      EXPECT_EQ(outside, 0) << "a piece holds nothing beyond its picture";
      EXPECT_EQ(shapeDiffers, 0) << "piece and outline are cut differently";
      // the box includes the tabs: the shape reaches across and down nearly all of it
      EXPECT_GE(maxX - minX + 1, piece->w - 3);
      EXPECT_GE(maxY - minY + 1, piece->h - 3);
      EXPECT_LT(covered, area * 9 / 10) << "real pieces have blanks and necks, not a full box";
    }
  }
}

TEST(PuzzleImages, OutlinesTogetherCoverThePicture) {
  // paint every outline into one board at 1x and look for gaps over the picture
  const int W = 300, H = 230, ox = 140, oy = 130;  // board pixels, content centre at (ox, oy)
  std::vector<int> cover(W * H, 0);
  for (int i = 1; i <= tables::kPieceCount; ++i) {
    auto outline = testimg::load(image("puzzle_out/" + std::to_string(i) + ".png"));
    ASSERT_TRUE(outline);
    const Piece p = pieceAt(i);
    int left = static_cast<int>(std::lround(ox + p.cx - p.w / 2)), top = static_cast<int>(std::lround(oy + p.cy - p.h / 2));
    for (int y = 0; y < outline->h; ++y)
      for (int x = 0; x < outline->w; ++x)
        if (left + x >= 0 && left + x < W && top + y >= 0 && top + y < H)
          cover[(top + y) * W + left + x] += outline->at(x, y).a;
  }
  long gaps = 0, overlaps = 0, total = 0;
  for (int y = static_cast<int>(oy + kPictureTop) + 2; y < oy + kPictureTop + 265 * kPictureScale - 2; ++y)
    for (int x = static_cast<int>(ox + kPictureLeft) + 2; x < ox + kPictureLeft + 355 * kPictureScale - 2; ++x) {
      ++total;
      // one outline is about 230 opaque; neighbours' soft edges add up to about that too
      gaps += cover[y * W + x] < 120;
      overlaps += cover[y * W + x] > 360;
    }
  EXPECT_LT(gaps, total / 200) << gaps << " uncovered pixels of " << total;
  EXPECT_LT(overlaps, total / 50) << overlaps << " pixels under two outlines";
}

TEST(ColouringImages, DrawingsAreBlackLinesOverTransparency) {
  for (int n = 1; n <= tables::kPictureCount; ++n) {
    SCOPED_TRACE("colouring picture " + std::to_string(n));
    auto img = testimg::load(image("coloring/image_" + std::to_string(n) + ".png"));
    ASSERT_TRUE(img);
    long clear = 0, opaque = 0, notBlack = 0;
    for (const auto& p : img->px) {
      if (p.a == 0) ++clear;
      if (p.a > 200) {
        ++opaque;
        if (p.r > 60 || p.g > 60 || p.b > 60) ++notBlack;
      }
    }
    EXPECT_GT(clear, static_cast<long>(img->px.size()) * 6 / 10) << "paint must show through the insides";
    EXPECT_GT(opaque, static_cast<long>(img->px.size()) / 50) << "a drawing needs its lines";
    EXPECT_EQ(notBlack, 0);
  }
  auto mask = testimg::load(image("coloring/mask.png"));
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->at(mask->w / 2, mask->h / 2).a, 255) << "the middle of the picture shows and takes touches";
  EXPECT_EQ(mask->at(0, 0).a, 0) << "the corners are masked out";
}

TEST(StoryFont, ShipsAsPebbleTypeWithItsLicence) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFont((kContent + "/fonts/PebbleType.ttf").c_str(), 14);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x2026));  // the story's ellipsis
  EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x2013));  // and its en dash
  TTF_CloseFont(font);
  TTF_Quit();
  std::ifstream licence(kContent + "/fonts/PebbleType-LICENSE.txt");
  std::string text((std::istreambuf_iterator<char>(licence)), {});
  EXPECT_NE(text.find("Andika"), std::string::npos);
  EXPECT_NE(text.find("OFL"), std::string::npos);
}

}  // namespace
