// The real executable in a real X window (Xvfb, Mesa's software OpenGL, the SDL_mixer dummy
// device, libmpv against the local clip server), driven through every screen by an events
// script, and checked as a person would: the right screen shows, the pictures and the settings
// are on disk and right, the console says what happened.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/shell/leave_question.h"
#include "app/shell/scene_registry.h"
#include "app/shell/screen.h"
#include "app/shell/settings.h"
#include "platform/display/group.h"
#include "platform/media/photos/pixel_image.h"
#include "platform/render/viewport.h"
#include "tests/app/shell/app_harness.h"
#include "tests/e2e/child_run.h"
#include "tests/e2e/screen_pixels.h"
#include "tests/e2e/xvfb_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Pt {
  float x, y;
};

// The window: 960 x 640 pixels show the whole 512 x 320 content area at scale 1.875, with
// strips of 20 pixels above and below it.
constexpr int kWindowW = 960, kWindowH = 640;
constexpr float kContentW = 512, kContentH = 320;
constexpr float kCx = kContentW / 2, kCy = kContentH / 2;

// Control centres in content units on that area (from the screens' layouts).
constexpr Pt kHome{486.4f, 32};         // 0.95 w, 0.1 h
constexpr Pt kBookHome{493.25f, 22.5f};  // w - 18.75, 22.5
constexpr Pt kMenuMute{483.5f, 28.5f};   // w - 28.5, 28.5
constexpr Pt kChooserPreview{271.36f, 132.8f};  // 53 % w, 41.5 % h
constexpr Pt kChooserNext{318.28f, 224.08f};    // board centre + (46.9, 64.1)
constexpr Pt kSwatch4{108.71f, 290.18f};        // rgb 168, 10, 13
constexpr Pt kColouringSave{495.27f, 294};
constexpr Pt kTrayFirstSlot{211.575f, 294};  // the tray's first slot, inside its window on every visit
constexpr Pt kBoothPadItem1{97.9f, 290.2f};
constexpr Pt kBoothSave{480.9f, 291};
constexpr Pt kBoothTrash{486.4f, 123.6f};
constexpr Pt kTrainingVideo1{154.6f, 111.6f};
constexpr Pt kLeaveStay{158.72f, 160};      // the question's stay picture: 0.19 w left of the centre
constexpr Pt kLeaveStayDisc{112.64f, 160};  // on its green disc, left of the white triangle

// Each piece's place, from the content centre (the piece table, row by row).
constexpr Pt kPieceTargets[12] = {{-84.00f, -91.00f}, {-12.00f, -78.49f}, {47.00f, -91.17f}, {106.00f, -78.27f},
                                  {-96.73f, -32.00f}, {-24.58f, -19.73f}, {47.00f, -19.00f}, {106.00f, -19.39f},
                                  {-84.00f, 39.00f},  {-24.44f, 39.00f},  {47.00f, 51.42f},  {119.00f, 38.94f}};

constexpr int kPaint[3] = {168, 10, 13};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

json readJson(const fs::path& p) { return json::parse(slurp(p), nullptr, false); }

std::string num(float v) {
  std::ostringstream s;
  s.precision(6);
  s << v;
  return s.str();
}

// A screen the tour photographs, and the objects only that screen shows.
struct Shot {
  std::string name, scene;
  std::vector<std::string> uniqueObjects;  // a field name or an image path in the dump
};

// Builds the events script on a timeline of real milliseconds.
class Tour {
 public:
  Tour(fs::path dir, double startMs) : dir_(std::move(dir)), t_(startMs) {}

  void wait(double ms) { t_ += ms; }
  void tap(Pt p) { add("tap " + num(p.x) + " " + num(p.y)); }
  void touch(const char* phase, int id, Pt p) {
    add(std::string("touch ") + phase + " " + std::to_string(id) + " " + num(p.x) + " " + num(p.y));
  }
  // A finger put down at from, moved to to in steps of at most step units, and lifted there.
  void carry(int id, Pt from, Pt to, float step, double stepMs) {
    touch("began", id, from);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / step)));
    for (int i = 1; i <= n; ++i) {
      wait(stepMs);
      const float f = static_cast<float>(i) / static_cast<float>(n);
      touch("moved", id, {from.x + dx * f, from.y + dy * f});
    }
    wait(stepMs);
    touch("ended", id, to);
  }
  void dump(const std::string& name) { add("dump " + (dir_ / (name + ".json")).string()); }
  // A screenshot and a dump in the same frame, so the two describe the same picture.
  void shot(const Shot& s) {
    add("screenshot " + (dir_ / (s.name + ".png")).string());
    dump(s.name);
    shots_.push_back(s);
  }
  void command(const std::string& c) { add(c); }

  const std::string& text() const { return text_; }
  const std::vector<Shot>& shots() const { return shots_; }
  double now() const { return t_; }

 private:
  void add(const std::string& c) {
    text_ += "at " + std::to_string(static_cast<long long>(std::lround(t_))) + " " + c + "\n";
  }
  fs::path dir_;
  double t_;
  std::string text_;
  std::vector<Shot> shots_;
};

// A run folder that stays behind for a look when the test fails.
class RunFolder {
 public:
  RunFolder() {
    path_ = fs::temp_directory_path() / ("pebble-real-window-" + std::to_string(::getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_ / "shots");
  }
  ~RunFolder() {
    if (::testing::Test::HasFailure())
      std::fprintf(stderr, "real-window run kept in %s\n", path_.c_str());
    else
      fs::remove_all(path_);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Pixels of the given colour (within tolerance) in an image.
int countColour(const plat::PixelImage& img, const int rgb[3], int tolerance) {
  int n = 0;
  for (std::uint32_t px : img.rgba)
    if (std::abs(channel(px, 24) - rgb[0]) <= tolerance && std::abs(channel(px, 16) - rgb[1]) <= tolerance &&
        std::abs(channel(px, 8) - rgb[2]) <= tolerance)
      ++n;
  return n;
}

const DrawnObject* objectNamed(const std::vector<DrawnObject>& objects, const std::string& name) {
  int i = findObject(objects, name);
  return i < 0 ? nullptr : &objects[static_cast<std::size_t>(i)];
}

constexpr int kReadingDumps = 6;
// Generous gaps: a slide takes 400 ms, and a sanitizer build on software GL is slow to start.
constexpr double kSettle = 1700;

// What the tour does on a screen it checks more closely than that it opens and leads home: from
// just after the menu's entry was tapped until it is back on the menu.
void visitBook(Tour& tour) {
  // Reading starts 0.5 s after the page opens; the narrator pauses up to two seconds between
  // sentences, so dumps over two seconds cannot all fall between lit words.
  tour.wait(2200);
  for (int i = 0; i < kReadingDumps; ++i) {
    tour.dump("book_reading" + std::to_string(i));
    tour.wait(400);
  }
  tour.wait(2800 - 400 * kReadingDumps);  // the control bar has gone down (3 s after entering) and stays
  tour.shot({"book", "content.page.book", {"AirShip", "content/image/book/video_1.png"}});
  tour.tap(kBookHome);
  tour.wait(kSettle);
}

void visitColouring(Tour& tour) {
  tour.wait(kSettle);
  tour.tap(kChooserNext);  // picture 2, kept in the settings
  tour.wait(600);
  tour.shot({"slidercolor", "content.page.slidercolor", {"Brush"}});
  tour.tap(kChooserPreview);
  tour.wait(500 + kSettle);
  tour.tap(kSwatch4);
  tour.wait(300);
  tour.carry(1, {200, 135}, {310, 135}, 6, 16);
  tour.wait(300);
  tour.tap(kColouringSave);
  tour.wait(1600);  // the saved popup shows for one second
  tour.shot({"coloring", "content.page.coloring", {"Pen", "color_pad"}});
  tour.tap(kHome);
  tour.wait(kSettle);
}

void visitPuzzle(Tour& tour) {
  tour.wait(kSettle);
  tour.tap(kChooserNext);  // puzzle 2, kept in the settings
  tour.wait(600);
  tour.shot({"sliderpuzzle", "content.page.sliderpuzzle", {"girl", "puzzle_icon"}});
  tour.tap(kChooserPreview);
  tour.wait(kSettle);
  // The tray is shuffled: carry whatever piece the first slot holds to each place in turn,
  // letting go on each; a wrong drop leaves it there to be picked up again, a right one hides it.
  Pt at = kTrayFirstSlot;
  for (const Pt& offset : kPieceTargets) {
    const Pt target{kCx + offset.x, kCy + offset.y};
    tour.carry(2, at, target, 8, 16);
    tour.wait(250);
    at = target;
  }
  tour.wait(800);
  tour.shot({"puzzle", "content.page.puzzle", {"prev"}});
  tour.tap(kHome);
  tour.wait(kSettle);
}

void visitBooth(Tour& tour) {
  tour.wait(kSettle);
  tour.tap(kBoothPadItem1);
  tour.wait(500);
  tour.dump("booth_sticker");
  tour.tap(kBoothSave);
  tour.wait(1500);  // the saved notice shows for one second
  tour.carry(3, {kCx, kCy}, kBoothTrash, 10, 16);
  tour.wait(600);
  tour.shot({"booth", "content.page.photobooth", {"camera", "trash"}});
  tour.tap(kHome);
  tour.wait(kSettle);
}

void visitTraining(Tour& tour) {
  tour.wait(kSettle);
  tour.shot({"training", "content.page.training", {"video1", "video4"}});
  tour.tap(kTrainingVideo1);
  tour.wait(2500);  // the clip runs 6 s: still playing here, so only video-close can end it
  tour.dump("training_video");
  tour.command("video-close");
  tour.wait(800);
  tour.dump("training_after");
  tour.tap(kHome);
  tour.wait(kSettle);
}

void visitVideoPage(Tour& tour) {
  tour.wait(kSettle);
  tour.shot({"videopage", "content.page.videopage", {"Video_Icon1", "Video_Icon2"}});
  tour.tap(kHome);
  tour.wait(kSettle);
}

struct Visit {
  void (*walk)(Tour&);
  std::vector<std::string> leadsTo;  // the screens it reaches from the one the menu opened
};

const std::map<std::string, Visit>& closerVisits() {
  static const std::map<std::string, Visit> visits = {
      {"content.page.book", {visitBook, {}}},
      {"content.page.slidercolor", {visitColouring, {"content.page.coloring"}}},
      {"content.page.sliderpuzzle", {visitPuzzle, {"content.page.puzzle"}}},
      {"content.page.photobooth", {visitBooth, {}}},
      {"content.page.training", {visitTraining, {}}},
      {"content.page.videopage", {visitVideoPage, {}}},
  };
  return visits;
}

// A screen the menu leads to, and where the tour taps to open it and, on a screen it only
// opens, to go home again.
struct Road {
  std::string scene;
  Pt entry, home;
};

Pt centreOf(const plat::DisplayObject& obj) {
  const plat::Bounds b = obj.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// The screens' rows walked in the app's own layouts on the window's content area: every row's
// menu entry, and the home button of each screen without a closer visit. Whatever is missing for
// a screen to be reached (a row, its menu entry, its picture on the menu) fails the test, naming it.
std::vector<Road> roadsFromTheMenu() {
  app::testing::TempFolder docs("real-window-layouts");
  app::testing::AppHarness app(docs.str(), {"Desktop", kWindowW, kWindowH});
  app.start();
  EXPECT_EQ(app.rt->config().viewport.contentWidth, kContentW);
  std::vector<Road> roads;
  std::set<std::string> reached = {app::kMenuScene};
  {
    // The first visit's menu, read before any other screen is opened.
    const plat::Group& menu = *plat::findNamed(*app.rt->scenes().currentView(), "Bg")->parent();
    std::set<std::string> claimed;
    for (const app::ScreenRow* row : app::screenRows()) {
      if (!row->menuEntry) continue;
      claimed.insert(row->menuEntry);
      const plat::DisplayObject* entry = plat::findNamed(menu, row->menuEntry);
      if (!entry) {
        ADD_FAILURE() << row->scene << " names the menu entry " << row->menuEntry << ", which the menu does not draw";
        continue;
      }
      roads.push_back({row->scene, centreOf(*entry), {}});
      reached.insert(row->scene);
      const auto closer = closerVisits().find(row->scene);
      if (closer != closerVisits().end())
        reached.insert(closer->second.leadsTo.begin(), closer->second.leadsTo.end());
    }
    // Every picture on the menu but its own art, the airship and the mute toggle leads to a screen.
    const std::set<std::string> own = {"Bg",   "shelf", "group_members", "Quillmark", "Heading",
                                       "icon", "Logo",  "airship_anim",  "AudioIcon"};
    for (std::size_t i = 0; i < menu.numChildren(); ++i) {
      const std::string& name = menu.child(i).name();
      if (!own.count(name) && !claimed.count(name))
        ADD_FAILURE() << "the menu draws " << name << ", but no screen's row names it as its menu entry";
    }
  }
  for (Road& road : roads) {
    if (closerVisits().count(road.scene)) continue;
    app.rt->scenes().gotoScene(road.scene, plat::Effect::SlideLeft);
    app.settle();
    const plat::Group* view = app.rt->scenes().currentView();
    const plat::DisplayObject* home = view ? plat::findNamed(*view, "HomeButton") : nullptr;
    if (app.scene() == road.scene && home)
      road.home = centreOf(*home);
    else
      ADD_FAILURE() << road.scene << " did not open, or shows no home button to lead back to the menu";
    app.rt->scenes().gotoScene(app::kMenuScene, plat::Effect::SlideRight);
    app.settle();
  }
  for (const auto& [scene, visit] : closerVisits()) {
    if (!app::rowOf(scene)) ADD_FAILURE() << "the tour visits " << scene << ", which no screen registers";
    for (const std::string& next : visit.leadsTo)
      if (!app::rowOf(next))
        ADD_FAILURE() << "the tour goes on from " << scene << " to " << next << ", which no screen registers";
  }
  for (const app::ScreenRow* row : app::screenRows())
    if (!reached.count(row->scene))
      ADD_FAILURE() << row->scene << " is reached neither from a menu entry nor on the way through another screen";
  return roads;
}

// The whole visit: each screen the menu leads to entered from it and left by its home button.
Tour buildTour(const fs::path& shots, const std::vector<Road>& roads) {
  Tour tour(shots, 3000);
  tour.shot({"menu", "content.page.menu", {"book_icon", "training_video_icon"}});
  for (const Road& road : roads) {
    tour.tap(road.entry);
    const auto closer = closerVisits().find(road.scene);
    if (closer != closerVisits().end()) {
      closer->second.walk(tour);
      continue;
    }
    tour.wait(kSettle);
    tour.shot({road.scene.substr(road.scene.rfind('.') + 1), road.scene, {}});
    tour.tap(road.home);
    tour.wait(kSettle);
  }
  tour.tap(kMenuMute);
  tour.wait(500);
  tour.dump("menu_muted");
  tour.tap(kMenuMute);
  tour.wait(500);
  tour.shot({"menu_end", "content.page.menu", {"book_icon", "coloring_button"}});
  tour.wait(300);
  tour.command("suspend");
  tour.wait(500);
  // A suspended app is held still: it goes on once resumed.
  tour.command("resume");
  tour.wait(300);
  // The back key on the menu asks first; the stay picture takes the question away; held down,
  // the key saves and ends the app.
  tour.command("key back");
  tour.wait(500);
  tour.command("screenshot " + (shots / "leave_question.png").string());
  tour.dump("leave_question");
  tour.tap(kLeaveStay);
  tour.wait(500);
  tour.dump("leave_stayed");
  tour.command("key back down");
  tour.wait(app::kLeaveHoldMs + 1500);
  tour.dump("leave_too_late");  // never written: the app has ended by then
  tour.command("exit");
  return tour;
}

// Each dump names its screen, and its screenshot shows the screen's own images where they are
// not covered, at points where every other screen shows something else.
void checkScreens(const std::vector<Shot>& tourShots, const fs::path& shots,
                  std::map<std::string, plat::PixelImage>& images) {
  AssetFiles files(PEBBLE_TEST_CONTENT_DIR);
  for (const Shot& s : tourShots) {
    const auto shot = plat::loadImageDefensively((shots / (s.name + ".png")).string()).valueOr(nullptr);
    ASSERT_TRUE(shot) << "no screenshot of " << s.name;
    ASSERT_EQ(shot->width, kWindowW);
    ASSERT_EQ(shot->height, kWindowH);
    images[s.name] = *shot;
  }
  for (const Shot& s : tourShots) {
    SCOPED_TRACE(s.name);
    const json dump = readJson(shots / (s.name + ".json"));
    ASSERT_FALSE(dump.is_discarded()) << "no dump of " << s.name;
    EXPECT_EQ(dump.value("scene", ""), s.scene);
    const plat::Viewport vp = shownViewport(dump);
    EXPECT_EQ(vp.pixelWidth, kWindowW);
    EXPECT_EQ(vp.pixelHeight, kWindowH);
    EXPECT_FLOAT_EQ(vp.scale, 1.875f);
    const auto objects = drawnObjects(dump);
    for (const std::string& name : s.uniqueObjects) {
      SCOPED_TRACE(name);
      const int i = findObject(objects, name);
      ASSERT_GE(i, 0) << "not on the screen";
      const DrawnObject& o = objects[static_cast<std::size_t>(i)];
      ASSERT_FALSE(o.image.empty());
      EXPECT_TRUE(o.shown && o.alpha > 0.99f && !o.clipped) << "shown " << o.shown << " alpha " << o.alpha;
      ASSERT_TRUE(files.get(o.image)) << o.image;
      const PixelAgreement here = compareWithAsset(objects, i, images[s.name], vp, files);
      EXPECT_GE(here.compared, 12) << "too few uncovered opaque points of " << o.image;
      EXPECT_GE(here.share(), 0.8) << here.matched << " of " << here.compared << " points show " << o.image;
      for (const Shot& other : tourShots) {
        if (other.scene == s.scene) continue;
        const PixelAgreement elsewhere = compareWithAsset(objects, i, images[other.name], vp, files);
        EXPECT_LT(elsewhere.share(), 0.5) << o.image << " also shows on " << other.name;
      }
    }
  }
  for (const Shot& a : tourShots)
    for (const Shot& b : tourShots)
      if (a.name < b.name && a.scene != b.scene) {
        EXPECT_GT(differingShare(images[a.name], images[b.name]), 0.02) << a.name << " and " << b.name << " look alike";
      }
}

std::vector<plat::PixelImage> savedPictures(const fs::path& pictures) {
  std::vector<plat::PixelImage> saved;
  if (fs::exists(pictures))
    for (const auto& e : fs::directory_iterator(pictures))
      if (e.path().extension() == ".png")
        if (auto img = plat::loadImageDefensively(e.path().string()).valueOr(nullptr)) saved.push_back(*img);
  return saved;
}

const plat::PixelImage* ofSize(const std::vector<plat::PixelImage>& pictures, int w, int h) {
  for (const auto& img : pictures)
    if (std::abs(img.width - w) <= 1 && std::abs(img.height - h) <= 1) return &img;
  return nullptr;
}

// The drawing area as it showed, the stroke in swatch 4's colour included.
void checkColouringSave(const plat::PixelImage& picture, const fs::path& shots, const plat::PixelImage& screen) {
  EXPECT_GT(countColour(picture, kPaint, 12), 1000) << "the stroke is not in the saved picture";
  const json dump = readJson(shots / "coloring.json");
  const auto objects = drawnObjects(dump);
  const DrawnObject* area = objectNamed(objects, "rect");
  ASSERT_TRUE(area);
  const plat::Point corner = shownViewport(dump).toPixels({area->xMin, area->yMin});
  const int x0 = static_cast<int>(std::lround(corner.x)), y0 = static_cast<int>(std::lround(corner.y));
  int same = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) same += closeColour(picture.at(x, y), screen.at(x0 + x, y0 + y), 8);
  EXPECT_GT(same, picture.width * picture.height * 99 / 100) << "the saved picture differs from the screen";
}

// The work area on its white backing, with the sticker that was on it.
void checkBoothSave(const plat::PixelImage& picture, const fs::path& shots) {
  const auto isSticker = [](const DrawnObject& o) { return o.image.rfind("content/image/photo/", 0) == 0; };
  const auto withSticker = drawnObjects(readJson(shots / "booth_sticker.json"));
  const auto after = drawnObjects(readJson(shots / "booth.json"));
  EXPECT_EQ(std::count_if(withSticker.begin(), withSticker.end(), isSticker), 1);
  EXPECT_EQ(std::count_if(after.begin(), after.end(), isSticker), 0) << "the sticker let go over the trash stays";
  const DrawnObject* area = objectNamed(withSticker, "Work_area");
  const auto sticker = std::find_if(withSticker.begin(), withSticker.end(), isSticker);
  ASSERT_TRUE(area && sticker != withSticker.end());
  int ink = 0, box = 0, whiteCorner = 0;
  for (int y = static_cast<int>((sticker->yMin - area->yMin) * 2); y < static_cast<int>((sticker->yMax - area->yMin) * 2); ++y)
    for (int x = static_cast<int>((sticker->xMin - area->xMin) * 2); x < static_cast<int>((sticker->xMax - area->xMin) * 2); ++x) {
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
      ++box;
      if (!closeColour(picture.at(x, y), 0xFFFFFFFF, 30)) ++ink;
    }
  for (int y = picture.height - 44; y < picture.height - 4; ++y)
    for (int x = 4; x < 44; ++x) whiteCorner += closeColour(picture.at(x, y), 0xFFFFFFFF, 10);
  EXPECT_GT(ink, box / 10) << "the sticker is not in the saved picture";
  EXPECT_EQ(whiteCorner, 40 * 40) << "the backing is not white";
}

TEST(RealWindow, TourThroughEveryScreenShowsEachAndLeavesItsFilesBehind) {
  const auto xvfbBinary = findOnPath("Xvfb");
  if (!xvfbBinary) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer xvfb(*xvfbBinary);
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not report a display";

  RunFolder run;
  const fs::path dir = run.path(), shots = dir / "shots";
  const fs::path docs = dir / "documents", pictures = dir / "pictures", temp = dir / "temp";
  const fs::path buildDir = fs::path(PEBBLE_TEST_CONTENT_DIR).parent_path();
  ASSERT_TRUE(fs::exists(buildDir / "videos" / "Books/Assets/Pebbleby/hero1.m4v")) << "the clips are not generated";

  const std::vector<Road> roads = roadsFromTheMenu();
  const Tour tour = buildTour(shots, roads);
  std::printf("real-window tour: from the menu to");
  for (const Road& road : roads) std::printf(" %s", road.scene.c_str());
  std::printf("\n");
  const fs::path events = dir / "events.txt";
  std::ofstream(events) << tour.text();

  const auto bash = findOnPath("bash");
  ASSERT_TRUE(bash);
  const ChildResult result = runChild(
      {*bash, std::string(PEBBLE_SOURCE_DIR) + "/scripts/video-server.sh", buildDir.string(), PEBBLE_BINARY,
       "--window", std::to_string(kWindowW) + "x" + std::to_string(kWindowH), "--content", PEBBLE_TEST_CONTENT_DIR,
       "--documents", docs.string(), "--temp", temp.string(), "--pictures", pictures.string(), "--events",
       events.string()},
      {{"SDL_VIDEODRIVER", "x11"},
       {"DISPLAY", xvfb.display()},
       {"LIBGL_ALWAYS_SOFTWARE", "1"},
       {"SDL_AUDIODRIVER", "dummy"},
       {"ASAN_OPTIONS", "detect_leaks=0"},  // the GL driver's own allocations outlive the process
       {"XDG_CONFIG_HOME", (dir / "config").string()}},  // no remembered video server from elsewhere
      {"PEBBLE_VIDEO_SERVER", "SDL_RENDER_DRIVER"}, (dir / "stdout.txt").string(), (dir / "stderr.txt").string(),
      std::chrono::seconds(static_cast<long>(tour.now() / 1000) + 60));
  const std::string out = slurp(dir / "stdout.txt"), err = slurp(dir / "stderr.txt");
  std::printf("real-window tour: %.1f s for a script of %.1f s\n", result.seconds, tour.now() / 1000);
  ASSERT_FALSE(result.timedOut) << "stdout:\n" << out << "\nstderr:\n" << err;
  EXPECT_EQ(result.exitCode, 0) << "stderr:\n" << err;
  EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
  EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
  EXPECT_EQ(err.find("pebblelite: video"), std::string::npos) << "the clip did not play: " << err;

  // The console lines of the video session and of the sticker.
  EXPECT_NE(out.find("video session ended\n"), std::string::npos) << out;
  EXPECT_NE(out.find("image 1\n"), std::string::npos) << out;

  // The settings file holds what the tour left: music on, no bookmark set, picture and puzzle 2,
  // its members in this order.
  const nlohmann::ordered_json expected = {{"Appdb",
                                            {{"volume", 1}, {"bookMark", 1}, {"colorlevel", 2}, {"puzzlelevel", 2}}}};
  const std::string settingsText = slurp(docs / app::kSettingsFile);
  EXPECT_EQ(nlohmann::ordered_json::parse(settingsText, nullptr, false), expected) << settingsText;

  std::map<std::string, plat::PixelImage> images;
  checkScreens(tour.shots(), shots, images);

  // The menu's mute toggle: the sound-on image hidden after the first tap, shown after the second.
  {
    const auto muted = drawnObjects(readJson(shots / "menu_muted.json"));
    const auto unmuted = drawnObjects(readJson(shots / "menu_end.json"));
    const DrawnObject* off = objectNamed(muted, "audio_on");
    const DrawnObject* on = objectNamed(unmuted, "audio_on");
    ASSERT_TRUE(off && on);
    EXPECT_FLOAT_EQ(off->alpha, 0);
    EXPECT_FLOAT_EQ(on->alpha, 1);
  }

  {
    // The question over the menu: drawn in the window, dimming the menu, gone after a tap, and the
    // held key ended the run (the settings above were saved by it).
    const json asked = readJson(shots / "leave_question.json");
    ASSERT_FALSE(asked.is_discarded());
    EXPECT_EQ(asked.value("scene", ""), "content.page.menu");
    const auto objects = drawnObjects(asked);
    EXPECT_TRUE(objectNamed(objects, "stay") && objectNamed(objects, "backKey"));
    const auto shot = plat::loadImageDefensively((shots / "leave_question.png").string()).valueOr(nullptr);
    ASSERT_TRUE(shot);
    const plat::Viewport vp = shownViewport(asked);
    const plat::Point disc = vp.toPixels({kLeaveStayDisc.x, kLeaveStayDisc.y});
    const std::uint32_t green = shot->at(static_cast<int>(disc.x), static_cast<int>(disc.y));
    EXPECT_LT(std::abs(channel(green, 24) - 77) + std::abs(channel(green, 16) - 184) + std::abs(channel(green, 8) - 89), 30)
        << std::hex << green;
    // Outside its panel the menu shows through, darker than it was.
    const std::uint32_t dimmed = shot->at(4, 4), bare = images["menu_end"].at(4, 4);
    EXPECT_LT(channel(dimmed, 24) + channel(dimmed, 16) + channel(dimmed, 8), (channel(bare, 24) + channel(bare, 16) + channel(bare, 8)) / 2);
    const auto stayed = drawnObjects(readJson(shots / "leave_stayed.json"));
    EXPECT_EQ(objectNamed(stayed, "stay"), nullptr) << "the stay picture took the question away";
    EXPECT_FALSE(fs::exists(shots / "leave_too_late.json")) << "holding the back key ended the app";
  }

  {
    // A word of the page lit: a highlight copy in the highlight colour, mostly faded in.
    bool lit = false;
    for (int i = 0; i < kReadingDumps; ++i) {
      const auto objects = drawnObjects(readJson(shots / ("book_reading" + std::to_string(i) + ".json")));
      lit |= std::any_of(objects.begin(), objects.end(), [](const DrawnObject& o) {
        return o.kind == "text" && o.shown && o.alpha > 0.5f && o.color == std::vector<float>{1, 0, 0};
      });
    }
    EXPECT_TRUE(lit) << "no word lit in the page's first seconds";
  }

  const std::vector<plat::PixelImage> saved = savedPictures(pictures);
  EXPECT_EQ(saved.size(), 2u);
  // Saved pictures hold the screen's pixels: their sizes follow the window's scale.
  const float scale = shownViewport(readJson(shots / "menu.json")).scale;
  const auto pixels = [scale](float units) { return static_cast<int>(std::lround(units * scale)); };
  {
    // The drawing area, 326 x 223.2 units.
    const plat::PixelImage* picture = ofSize(saved, pixels(326), pixels(223.2f));
    ASSERT_TRUE(picture) << "no saved colouring picture";
    checkColouringSave(*picture, shots, images["coloring"]);
  }
  {
    // The work area, 382 x 242 units.
    const plat::PixelImage* picture = ofSize(saved, pixels(382), pixels(242));
    ASSERT_TRUE(picture) << "no saved booth picture";
    checkBoothSave(*picture, shots);
  }

  {
    // Exactly one piece went to its place: its outline is hidden, the other eleven show.
    const json dump = readJson(shots / "puzzle.json");
    const auto objects = drawnObjects(dump);
    int hidden = 0, outlines = 0;
    for (const auto& o : objects)
      if (o.image.rfind("content/image/puzzle_out/", 0) == 0) {
        ++outlines;
        if (o.alpha == 0) ++hidden;
      }
    EXPECT_EQ(outlines, 12);
    EXPECT_EQ(hidden, 1);
    // On screen the finished picture shows where the piece went, and lies veiled everywhere else.
    const int picture = findObject(objects, "content/image/puzzle/img_2.png");
    ASSERT_GE(picture, 0);
    AssetFiles files(PEBBLE_TEST_CONTENT_DIR);
    const plat::Viewport vp = shownViewport(dump);
    const PixelAgreement uncovered = compareWithAsset(objects, picture, images["puzzle"], vp, files);
    const PixelAgreement whole = compareWithAsset(objects, picture, images["puzzle"], vp, files, false);
    EXPECT_GE(uncovered.compared, 12);
    EXPECT_GE(uncovered.share(), 0.8) << uncovered.matched << " of " << uncovered.compared << " points";
    EXPECT_LT(whole.share(), 0.5) << whole.matched << " of " << whole.compared << " points";
  }

  {
    // The real player had the clip from the local server, and video-close ended it.
    const json during = readJson(shots / "training_video.json");
    const json after = readJson(shots / "training_after.json");
    ASSERT_FALSE(during.is_discarded() || after.is_discarded());
    EXPECT_EQ(during["video"]["showing"], true);
    const std::string url = during["video"].value("url", "");
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    EXPECT_NE(url.find("/Books/Assets/Pebbleby/hero1.m4v"), std::string::npos) << url;
    EXPECT_EQ(after["video"]["showing"], false);
  }
}

}  // namespace
}  // namespace e2e
