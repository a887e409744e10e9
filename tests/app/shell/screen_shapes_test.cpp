// Every screen on every shape of window, from outside: the app run headless through --events on
// windows from 5:4 to 21:9 (asked for with --window, or emulated screens shown full screen), for
// device models of every class, every screen of the registry reached by tapping through the menu
// as a child does. In every dump and screenshot: every control shown and every word lies on screen,
// what waits off screen lies wholly beyond it, and the background fills the strips that the
// window shows beside or above and below the content area.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/shell/scene_registry.h"
#include "platform/media/photos/pixel_image.h"
#include "tests/app/shell/outside_run.h"
#include "tests/e2e/screen_pixels.h"
#include "tests/tools/image_files.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Shape {
  const char* name;
  std::vector<std::string> args;
  float width, height;   // the content area
  plat::Bounds visible;  // what the window shows of content coordinates
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// Strips of 32 and 44.8 units above and below (4:3, 5:4), 10.67 (3:2), none (16:10), a third of
// a unit (16:9) and 62 to 133 units beside (19.5:9, 21:9).
const Shape kShapes[] = {
    {"OtherTablet4x3FullScreen", {"--model", "Galaxy Tab A", "--screen", "1024x768", "--fullscreen"}, 512, 320,
     {0, -32, 512, 352}},
    {"Desktop5x4Window", {"--model", "ThinkPad", "--window", "1280x1024"}, 512, 320, {0, -44.8f, 512, 364.8f}},
    {"OtherLaptop3x2FullScreen", {"--model", "Surface Laptop", "--screen", "2256x1504", "--fullscreen"}, 512, 320,
     {0, -10.67f, 512, 330.67f}},
    {"Desktop3x2Window", {"--model", "ThinkPad", "--window", "480x320"}, 512, 320, {0, -10.67f, 512, 330.67f}},
    {"OtherTablet16x10", {"--model", "Nexus 10", "--screen", "1280x800"}, 512, 320, {0, 0, 512, 320}},
    {"TallOtherPhone16x9FullScreen", {"--model", "Pixel 5", "--screen", "1920x1080", "--fullscreen"}, 570, 320,
     {0, -0.31f, 570, 320.31f}},
    {"TallIPhone19x9", {"--model", "iPhone10,3", "--screen", "2436x1125"}, 568, 320, {-62.45f, 0, 630.45f, 320}},
    {"Desktop21x9Window", {"--model", "ThinkPad", "--window", "1280x540"}, 570, 320, {-94.26f, 0, 664.26f, 320}},
    {"IPad4x3", {"--model", "iPad8,1", "--screen", "1024x768"}, 480, 360, {0, 0, 480, 360}},
    {"IPadIn16x9Window", {"--model", "iPad8,1", "--screen", "1024x768", "--window", "1280x720"}, 480, 360,
     {-80, 0, 560, 360}},
    {"IPadIn5x4Window", {"--model", "iPad8,1", "--screen", "1024x768", "--window", "1280x1024"}, 480, 360,
     {0, -12, 480, 372}},
    {"IPhone3x2", {"--model", "iPhone4,1", "--screen", "960x640"}, 480, 320, {0, 0, 480, 320}},
    {"IPhoneIn21x9Window", {"--model", "iPhone4,1", "--screen", "960x640", "--window", "1260x540"}, 480, 320,
     {-133.33f, 0, 613.33f, 320}},
    {"TallIPhoneIn4x3Window", {"--model", "iPhone6,1", "--screen", "1136x640", "--window", "1024x768"}, 568, 320,
     {0, -53, 568, 373}},
};

// A screen in one state: the fields tapped one after another from the menu (each 1.5 s after the
// one before, when the screen it opened has settled), and how long after the last tap to look.
struct Visit {
  static constexpr double kSettleMs = 1500;
  const char* name;
  const char* scene;
  std::vector<std::string> taps;
  double settleMs = kSettleMs;
  // The one control that by design reaches past the bottom edge: the lowered control bar's
  // airship, the handle that raises it, of which the upper half stays in sight.
  const char* handle = nullptr;
  bool shaded = false;      // a dark layer lies over everything, the strips included
  bool slideStart = false;  // the moment a slide begins: the new screen waits wholly off screen
};

constexpr const char* kBook = "content.page.book";
const Visit kVisits[] = {
    {.name = "menu", .scene = "content.page.menu", .taps = {}},
    // The bar up (it goes down 3 s after the screen opens), the strip and the bookmark tag away.
    {.name = "book", .scene = kBook, .taps = {"book_icon"}},
    {.name = "bookStrip", .scene = kBook, .taps = {"book_icon", "Navigation"}, .settleMs = 800},
    {.name = "bookTag", .scene = kBook, .taps = {"book_icon", "Bookmark"}, .settleMs = 800},
    // The panel lowers the bar.
    {.name = "bookRecordPanel", .scene = kBook, .taps = {"book_icon", "Recording"}, .settleMs = 800,
     .handle = "AirShip", .shaded = true},
    {.name = "bookBarLowered", .scene = kBook, .taps = {"book_icon"}, .settleMs = 4500, .handle = "AirShip"},
    {.name = "colouringSlidesIn", .scene = "content.page.slidercolor", .taps = {"coloring_button"}, .settleMs = 0,
     .slideStart = true},
    {.name = "colouringChooser", .scene = "content.page.slidercolor", .taps = {"coloring_button"}},
    {.name = "colouring", .scene = "content.page.coloring", .taps = {"coloring_button", "image1"}},
    {.name = "puzzleChooser", .scene = "content.page.sliderpuzzle", .taps = {"puzzle_button"}},
    {.name = "puzzle", .scene = "content.page.puzzle", .taps = {"puzzle_button", "image1"}},
    {.name = "booth", .scene = "content.page.photobooth", .taps = {"PhotoBooth_button"}},
    {.name = "boothCameraPopup", .scene = "content.page.photobooth", .taps = {"PhotoBooth_button", "camera"},
     .settleMs = 800},
    // The photo library's picker, over the whole window.
    {.name = "boothLibrary", .scene = "content.page.photobooth", .taps = {"PhotoBooth_button", "camera", "library"},
     .settleMs = 800, .shaded = true},
    {.name = "trainingVideos", .scene = "content.page.training", .taps = {"training_video_icon"}},
    {.name = "videoPage", .scene = "content.page.videopage", .taps = {"TV"}},
};

// The visits above, and for a screen none of them shows, the screen opened from the menu entry its
// row names; a screen reached neither way fails.
std::vector<Visit> everyScreensVisits() {
  std::vector<Visit> visits(std::begin(kVisits), std::end(kVisits));
  for (const ScreenRow* row : screenRows()) {
    const auto shows = [row](const Visit& v) { return v.scene == std::string_view(row->scene); };
    if (std::any_of(std::begin(kVisits), std::end(kVisits), shows)) continue;
    if (row->menuEntry)
      visits.push_back({.name = row->scene, .scene = row->scene, .taps = {row->menuEntry}});
    else
      ADD_FAILURE() << row->scene << " has a row in the screen registry but no visit here, nor a menu entry";
  }
  return visits;
}

constexpr double kFirstTapMs = 500;
constexpr float kEdge = 0.01f;  // the dump's rounding

std::string num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string describe(const plat::Bounds& b) {
  return "{" + num(b.xMin) + ", " + num(b.yMin) + ", " + num(b.xMax) + ", " + num(b.yMax) + "}";
}

// A screenshot as the pixel helpers read it (the app's own photo decoder takes a while on
// full-screen pictures in the checked build).
std::optional<plat::PixelImage> readScreenshot(const std::string& path) {
  const std::optional<testimg::Image> png = testimg::load(path);
  if (!png) return std::nullopt;
  plat::PixelImage img{png->w, png->h, {}};
  img.rgba.reserve(png->px.size());
  for (const testimg::Rgba& p : png->px)
    img.rgba.push_back(std::uint32_t{p.r} << 24 | std::uint32_t{p.g} << 16 | std::uint32_t{p.b} << 8 | p.a);
  return img;
}

bool inside(const plat::Bounds& box, const plat::Bounds& area) {
  return box.xMin >= area.xMin - kEdge && box.yMin >= area.yMin - kEdge && box.xMax <= area.xMax + kEdge &&
         box.yMax <= area.yMax + kEdge;
}

plat::Bounds boundsOf(const json& node) {
  const json& b = node.at("bounds");
  return {b.at("xMin").get<float>(), b.at("yMin").get<float>(), b.at("xMax").get<float>(), b.at("yMax").get<float>()};
}

plat::Bounds boxOf(const e2e::DrawnObject& o) { return {o.xMin, o.yMin, o.xMax, o.yMax}; }

// One shape's runs: one run for each sequence of taps, dumping and photographing every moment
// the visits ask of it, and at the moment of each next tap that a longer sequence needs to find
// where to tap. Kept on disk when a check failed.
class Tour {
 public:
  Tour(const Shape& shape, std::span<const Visit> visits)
      : shape_(shape),
        kept_(fs::temp_directory_path() /
              ("pebble-shapes-" + std::string(shape.name) + "-" + std::to_string(::getpid()))) {
    fs::remove_all(kept_);
    fs::create_directories(kept_);
    for (const Visit& v : visits) {
      moments_[v.taps].insert(v.settleMs);
      for (std::size_t n = 0; n < v.taps.size(); ++n)
        moments_[{v.taps.begin(), v.taps.begin() + static_cast<long>(n)}].insert(Visit::kSettleMs);
    }
  }
  ~Tour() {
    if (::testing::Test::HasFailure())
      std::fprintf(stderr, "%s: the dumps and screenshots are kept in %s\n", shape_.name, kept_.c_str());
    else
      fs::remove_all(kept_);
  }

  // The dump settleMs after the last of the taps (the menu's at the first tap's time), with its
  // screenshot; a discarded value (and a failure) when the run did not get there.
  const json& look(const std::vector<std::string>& taps, double settleMs) {
    if (!runs_.contains(taps)) run(taps);
    return dumps_[stem(taps, settleMs)];
  }
  std::string screenshot(const std::vector<std::string>& taps, double settleMs) const {
    return (kept_ / (stem(taps, settleMs) + ".png")).string();
  }

 private:
  void run(const std::vector<std::string>& taps) {
    runs_.insert(taps);
    std::string script;
    double t = kFirstTapMs;
    for (std::size_t i = 0; i < taps.size(); ++i) {
      const std::vector<std::string> before(taps.begin(), taps.begin() + static_cast<long>(i));
      const json* target = testing::dumpField(look(before, Visit::kSettleMs), taps[i]);
      if (!target) {
        ADD_FAILURE() << "no " << taps[i] << " to tap after " << join(before);
        return;
      }
      const plat::Bounds b = boundsOf(*target);
      if (i > 0) t += Visit::kSettleMs;
      script += "at " + num(static_cast<float>(t)) + " tap " + num((b.xMin + b.xMax) / 2) + " " +
                num((b.yMin + b.yMax) / 2) + "\n";
    }
    testing::TempFolder docs("shapes");
    for (double settle : moments_[taps]) {
      const std::string at = num(static_cast<float>(taps.empty() ? kFirstTapMs : t + settle));
      const std::string name = stem(taps, settle);
      script += "at " + at + " dump " + docs.file(name + ".json") + "\n";
      script += "at " + at + " screenshot " + (kept_ / (name + ".png")).string() + "\n";
    }
    const testing::OutsideRun run = testing::runOutside(docs, script, {.args = shape_.args});
    if (run.code != 0) ADD_FAILURE() << "the run to " << join(taps) << " ended with " << run.code << ":\n" << run.err;
    for (double settle : moments_[taps]) {
      const std::string name = stem(taps, settle);
      dumps_[name] = testing::readDump(docs, name + ".json");
      if (docs.exists(name + ".json")) fs::copy_file(docs.file(name + ".json"), kept_ / (name + ".json"));
    }
  }
  static std::string join(const std::vector<std::string>& taps) {
    std::string s = "the menu";
    for (const std::string& t : taps) s += " > " + t;
    return s;
  }
  // "menu", "book_icon-Navigation@800" and the like.
  static std::string stem(const std::vector<std::string>& taps, double settleMs) {
    if (taps.empty()) return "menu";
    std::string s;
    for (const std::string& t : taps) s += (s.empty() ? "" : "-") + t;
    return s + "@" + num(static_cast<float>(settleMs));
  }
  const Shape& shape_;
  fs::path kept_;
  std::map<std::vector<std::string>, std::set<double>> moments_;
  std::set<std::vector<std::string>> runs_;
  std::map<std::string, json> dumps_;
};

// Every control shown (and every transparent shape that takes taps for a drawn part) and every
// word lies on screen, by what it draws; controls inside a scrolling view or a mask are judged by
// the view that clips them.
void checkOnScreen(const std::vector<e2e::DrawnObject>& objects, const plat::Bounds& visible, const Visit& v,
                   e2e::AssetFiles& files) {
  for (const e2e::DrawnObject& o : objects) {
    if (o.clipped) continue;
    const std::string what = o.field.empty() ? (o.image.empty() ? o.kind : o.image) : o.field;
    if (o.control && (o.shown || o.hitArea)) {
      const plat::Bounds box = e2e::drawnBox(o, files);
      if (v.handle && o.field == v.handle) {
        EXPECT_GE(box.yMin, visible.yMin - kEdge) << what << " " << describe(box);
        EXPECT_LE((box.yMin + box.yMax) / 2, visible.yMax + kEdge)
            << what << " is less than half in sight " << describe(box);
        continue;
      }
      EXPECT_TRUE(inside(box, visible)) << what << " " << describe(box) << " is not wholly on screen";
    }
    if (o.kind == "text" && o.shown && !o.text.empty()) {
      EXPECT_TRUE(inside(boxOf(o), visible)) << "the word \"" << o.text << "\" " << describe(boxOf(o)) << " is cut";
    }
  }
}

// What waits to slide in lies wholly beyond what the window shows: the book's thumbnail strip
// below it and its bookmark tag above it (unless the visit brought them in).
void checkWaitingOffScreen(const json& dump, const plat::Bounds& visible, const Visit& v) {
  if (std::string(v.scene) != kBook) return;
  const json* strip = testing::dumpField(dump, "navSlider");
  const json* tag = testing::dumpField(dump, "BookmarkTag");
  ASSERT_TRUE(strip && tag);
  const plat::Bounds s = boundsOf(*strip), t = boundsOf(*tag);
  if (v.taps.back() == "Navigation") {
    EXPECT_TRUE(inside(s, visible)) << "the thumbnail strip is not wholly in " << describe(s);
  } else {
    EXPECT_GE(s.yMin, visible.yMax - kEdge) << "the waiting thumbnail strip shows " << describe(s);
  }
  if (v.taps.back() == "Bookmark") {
    EXPECT_LE(t.yMin, visible.yMin + kEdge) << "the bookmark tag does not hang from the top " << describe(t);
  } else {
    EXPECT_LE(t.yMax, visible.yMin + kEdge) << "the waiting bookmark tag shows " << describe(t);
  }
}

// The topmost picture covers everything the window shows, and the strips beside the content area
// show it (or, under a dark layer, the layer covers them too).
void checkStripsFilled(const std::vector<e2e::DrawnObject>& objects, const plat::Bounds& visible, const Shape& shape,
                       const Visit& v, const plat::PixelImage& shot, const plat::Viewport& vp, e2e::AssetFiles& files) {
  int cover = -1;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const e2e::DrawnObject& o = objects[i];
    if (o.shown && o.leaf && inside(visible, boxOf(o)) && (!o.image.empty() || v.shaded)) cover = static_cast<int>(i);
  }
  ASSERT_GE(cover, 0) << "nothing covers what the window shows, " << describe(visible);
  const e2e::DrawnObject& bg = objects[static_cast<std::size_t>(cover)];
  if (v.shaded) {
    EXPECT_EQ(bg.kind, "rect") << "the dark layer is not over the strips";
    return;
  }
  const plat::PixelImage* file = files.get(bg.image);
  ASSERT_TRUE(file) << bg.image;
  // A fine grid over the window; only the points in the strips that nothing above the picture hides.
  e2e::PixelAgreement strips;
  constexpr int kGrid = 120;
  for (int gy = 0; gy < kGrid; ++gy)
    for (int gx = 0; gx < kGrid; ++gx) {
      const float cx = visible.xMin + visible.width() * (static_cast<float>(gx) + 0.5f) / kGrid;
      const float cy = visible.yMin + visible.height() * (static_cast<float>(gy) + 0.5f) / kGrid;
      if (cx >= 0 && cx <= shape.width && cy >= 0 && cy <= shape.height) continue;
      bool covered = false;
      for (std::size_t j = static_cast<std::size_t>(cover) + 1; j < objects.size() && !covered; ++j)
        covered = e2e::mayCover(objects[j], cx, cy, files);
      if (covered) continue;
      const plat::Point p = vp.toPixels({cx, cy});
      const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
      if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) continue;
      ++strips.compared;
      strips.matched += e2e::closeColour(shot.at(px, py), e2e::filePixel(bg, *file, cx, cy), 40);
    }
  // Strips a unit or more wide hold points of their own on the grid.
  const bool stripsShown = -visible.xMin >= 1 || -visible.yMin >= 1;
  if (stripsShown) {
    EXPECT_GE(strips.compared, 20) << "too few points of the strips to judge";
  }
  EXPECT_GE(strips.share(), stripsShown ? 0.9 : 0) << strips.matched << " of " << strips.compared
                                                     << " points of the strips show " << bg.image;
}

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapes, EveryControlAndWordIsOnScreenAndThePictureFillsTheStrips) {
  const Shape& shape = GetParam();
  const std::vector<Visit> visits = everyScreensVisits();
  Tour tour(shape, visits);
  e2e::AssetFiles files(PEBBLE_TEST_CONTENT_DIR);
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.name);
    const json& dump = tour.look(v.taps, v.settleMs);
    if (dump.is_discarded()) continue;
    EXPECT_EQ(dump.value("scene", ""), v.scene);
    const json& display = dump.at("display");
    EXPECT_EQ(display.value("width", 0.0f), shape.width);
    EXPECT_EQ(display.value("height", 0.0f), shape.height);
    EXPECT_EQ(display.value("scaling", ""), "letterbox");
    const plat::Bounds visible = boundsOf({{"bounds", display.at("visible")}});
    EXPECT_TRUE(inside(visible, shape.visible) && inside(shape.visible, visible))
        << "the window shows " << describe(visible) << ", not " << describe(shape.visible);

    if (v.slideStart) {
      // The screen left behind fills the window; the one coming in starts beyond its right edge.
      const json& views = dump.at("root").at("children");
      ASSERT_EQ(views.size(), 2u);
      EXPECT_TRUE(inside(visible, boundsOf(views[0]))) << describe(boundsOf(views[0]));
      EXPECT_GE(boundsOf(views[1]).xMin, visible.xMax - kEdge)
          << "the new screen shows " << describe(boundsOf(views[1]));
      continue;
    }
    const std::vector<e2e::DrawnObject> objects = e2e::drawnObjects(dump);
    checkOnScreen(objects, visible, v, files);
    checkWaitingOffScreen(dump, visible, v);
    const std::optional<plat::PixelImage> shot = readScreenshot(tour.screenshot(v.taps, v.settleMs));
    ASSERT_TRUE(shot) << "no screenshot";
    const plat::Viewport vp = e2e::shownViewport(dump);
    EXPECT_EQ(shot->width, vp.pixelWidth);
    EXPECT_EQ(shot->height, vp.pixelHeight);
    checkStripsFilled(objects, visible, shape, v, *shot, vp, files);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
