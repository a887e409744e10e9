// Every screen on every shape of window, from outside: the app run headless through --events on
// windows from 5:4 to 21:9 (asked for with --window, or emulated screens shown full screen), for
// device models of every class, each of the nine screens reached by tapping through the menu as
// a child does. In every dump and screenshot: every control shown and every word lies on screen,
// what waits off screen lies wholly beyond it, and the background fills the strips that the
// window shows beside or above and below the content area.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/media/pixel_image.h"
#include "tests/app/shell/outside_run.h"
#include "tests/e2e/screen_pixels.h"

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
    {"Desktop21x9Window", {"--model", "ThinkPad", "--window", "2560x1080"}, 570, 320, {-94.26f, 0, 664.26f, 320}},
    {"IPad4x3", {"--model", "iPad8,1", "--screen", "1024x768"}, 480, 360, {0, 0, 480, 360}},
    {"IPadIn16x9Window", {"--model", "iPad8,1", "--screen", "1024x768", "--window", "1280x720"}, 480, 360,
     {-80, 0, 560, 360}},
    {"IPadIn5x4Window", {"--model", "iPad8,1", "--screen", "1024x768", "--window", "1280x1024"}, 480, 360,
     {0, -12, 480, 372}},
    {"IPhone3x2", {"--model", "iPhone4,1", "--screen", "960x640"}, 480, 320, {0, 0, 480, 320}},
    {"IPhoneIn21x9Window", {"--model", "iPhone4,1", "--screen", "960x640", "--window", "2520x1080"}, 480, 320,
     {-133.33f, 0, 613.33f, 320}},
    {"TallIPhoneIn4x3Window", {"--model", "iPhone6,1", "--screen", "1136x640", "--window", "1024x768"}, 568, 320,
     {0, -53, 568, 373}},
};

// A screen in one state: the fields tapped one after another from the menu (each 1.5 s after the
// one before, when the screen it opened has settled), and how long after the last tap to look.
struct Visit {
  const char* name;
  const char* scene;
  std::vector<std::string> taps;
  double settleMs = kSettleMs;
  // The one control that by design reaches past the bottom edge: the lowered control bar's
  // airship, the handle that raises it, of which the upper half stays in sight.
  const char* handle = nullptr;
  bool shaded = false;  // a dark layer lies over everything, the strips included
  static constexpr double kSettleMs = 1500;
};

constexpr const char* kBook = "content.page.book";
const Visit kVisits[] = {
    {"menu", "content.page.menu", {}},
    // The bar up (it goes down 3 s after the screen opens), the strip and the bookmark tag away.
    {"book", kBook, {"book_icon"}},
    {"bookStrip", kBook, {"book_icon", "Navigation"}, 800},
    {"bookTag", kBook, {"book_icon", "Bookmark"}, 800},
    // The panel lowers the bar.
    {"bookRecordPanel", kBook, {"book_icon", "Recording"}, 800, "AirShip", true},
    {"bookBarLowered", kBook, {"book_icon"}, 4500, "AirShip"},
    {"colouringChooser", "content.page.slidercolor", {"coloring_button"}},
    {"colouring", "content.page.coloring", {"coloring_button", "image1"}},
    {"puzzleChooser", "content.page.sliderpuzzle", {"puzzle_button"}},
    {"puzzle", "content.page.puzzle", {"puzzle_button", "image1"}},
    {"booth", "content.page.photobooth", {"PhotoBooth_button"}},
    {"boothCameraPopup", "content.page.photobooth", {"PhotoBooth_button", "camera"}, 800},
    {"trainingVideos", "content.page.training", {"training_video_icon"}},
    {"videoPage", "content.page.videopage", {"TV"}},
};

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

bool inside(const plat::Bounds& box, const plat::Bounds& area) {
  return box.xMin >= area.xMin - kEdge && box.yMin >= area.yMin - kEdge && box.xMax <= area.xMax + kEdge &&
         box.yMax <= area.yMax + kEdge;
}

plat::Bounds boundsOf(const json& node) {
  const json& b = node.at("bounds");
  return {b.at("xMin").get<float>(), b.at("yMin").get<float>(), b.at("xMax").get<float>(), b.at("yMax").get<float>()};
}

plat::Bounds boxOf(const e2e::DrawnObject& o) { return {o.xMin, o.yMin, o.xMax, o.yMax}; }

// One shape's runs: each visit's dump and screenshot, with the runs that found where to tap
// shared between the visits that pass the same way. Kept on disk when a check failed.
class Tour {
 public:
  explicit Tour(const Shape& shape) : shape_(shape), kept_(fs::temp_directory_path() / ("pebble-shapes-" + std::string(shape.name) + "-" + std::to_string(::getpid()))) {
    fs::remove_all(kept_);
    fs::create_directories(kept_);
  }
  ~Tour() {
    if (::testing::Test::HasFailure())
      std::fprintf(stderr, "%s: the dumps and screenshots are kept in %s\n", shape_.name, kept_.c_str());
    else
      fs::remove_all(kept_);
  }

  // The dump after the taps, settleMs after the last one (the menu at the first tap's time);
  // its screenshot is name.png in the kept folder. A discarded value when the run failed.
  const json& look(const std::vector<std::string>& taps, double settleMs, const std::string& name) {
    const std::string key = join(taps) + "@" + num(static_cast<float>(settleMs));
    if (auto it = dumps_.find(key); it != dumps_.end()) return it->second;
    std::string script;
    double t = kFirstTapMs;
    for (std::size_t i = 0; i < taps.size(); ++i) {
      const json& before = look({taps.begin(), taps.begin() + static_cast<long>(i)}, Visit::kSettleMs, "");
      const json* target = testing::dumpField(before, taps[i]);
      if (!target) {
        ADD_FAILURE() << "no " << taps[i] << " to tap after " << join({taps.begin(), taps.begin() + static_cast<long>(i)});
        return dumps_[key] = json::value_t::discarded;
      }
      const plat::Bounds b = boundsOf(*target);
      if (i > 0) t += Visit::kSettleMs;
      script += "at " + num(static_cast<float>(t)) + " tap " + num((b.xMin + b.xMax) / 2) + " " + num((b.yMin + b.yMax) / 2) + "\n";
    }
    const double at = taps.empty() ? kFirstTapMs : t + settleMs;
    testing::TempFolder docs("shapes");
    script += "at " + num(static_cast<float>(at)) + " dump " + docs.file("dump.json") + "\n";
    if (!name.empty()) script += "at " + num(static_cast<float>(at)) + " screenshot " + docs.file("shot.png") + "\n";
    const testing::OutsideRun run = testing::runOutside(docs, script, {.args = shape_.args});
    if (run.code != 0) {
      ADD_FAILURE() << "the run after " << join(taps) << " ended with " << run.code << ":\n" << run.err;
      return dumps_[key] = json::value_t::discarded;
    }
    json dump = testing::readDump(docs, "dump.json");
    const std::string stem = name.empty() ? "after " + join(taps) : name;
    fs::copy_file(docs.file("dump.json"), kept_ / (stem + ".json"), fs::copy_options::overwrite_existing);
    if (!name.empty()) fs::copy_file(docs.file("shot.png"), kept_ / (name + ".png"), fs::copy_options::overwrite_existing);
    return dumps_[key] = std::move(dump);
  }

  std::string screenshot(const std::string& name) const { return (kept_ / (name + ".png")).string(); }

 private:
  static std::string join(const std::vector<std::string>& taps) {
    std::string s = "the menu";
    for (const std::string& t : taps) s += " > " + t;
    return s;
  }
  const Shape& shape_;
  fs::path kept_;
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
        EXPECT_LE((box.yMin + box.yMax) / 2, visible.yMax + kEdge) << what << " is less than half in sight " << describe(box);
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
  Tour tour(shape);
  e2e::AssetFiles files(PEBBLE_TEST_CONTENT_DIR);
  for (const Visit& v : kVisits) {
    SCOPED_TRACE(v.name);
    const json& dump = tour.look(v.taps, v.settleMs, v.name);
    if (dump.is_discarded()) continue;
    EXPECT_EQ(dump.value("scene", ""), v.scene);
    const json& display = dump.at("display");
    EXPECT_EQ(display.value("width", 0.0f), shape.width);
    EXPECT_EQ(display.value("height", 0.0f), shape.height);
    EXPECT_EQ(display.value("scaling", ""), "letterbox");
    const plat::Bounds visible = boundsOf({{"bounds", display.at("visible")}});
    EXPECT_TRUE(inside(visible, shape.visible) && inside(shape.visible, visible))
        << "the window shows " << describe(visible) << ", not " << describe(shape.visible);

    const std::vector<e2e::DrawnObject> objects = e2e::drawnObjects(dump);
    checkOnScreen(objects, visible, v, files);
    checkWaitingOffScreen(dump, visible, v);
    const auto shot = plat::loadImageDefensively(tour.screenshot(v.name));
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
