/*
 * Checks the order in which scenes are created, entered, left and destroyed, and how their views
 * move while one replaces another. The fixture builds a scene manager on a virtual clock, and its
 * scenes write each call into a shared log that the tests compare with the expected sequence. A
 * transition advances only through advance(), so a test can stop in the middle of a slide and look
 * at positions, input and log. With purging on, the scene left behind loses its view; otherwise
 * the view is hidden and kept.
 */
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/input/input.h"
#include "platform/time/animator.h"
#include "platform/time/clock.h"

namespace plat {
namespace {

// The width of the content area, and so the distance of a slide when the window shows just that
// area.
constexpr float kWidth = 480;

// Scenes that log their life and put one tappable, full-screen box in their view.
class SceneManagerTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  Animator animator{clock};
  Group stage;
  Input input{stage};
  Bounds shown{0, 0, kWidth, 320};  // what the window shows, read at every change
  float backgroundReach = 0;        // how far the views' backgrounds reach beyond each side
  // Members are initialised in the order they are declared, so the manager has to come after the
  // stage, input and animator it is given. The callback reads shown when it is called, which lets
  // a test change the window between two scene changes.
  SceneManager scenes{stage, input, animator, [this] { return shown; }};
  std::vector<std::string> log;
  // The view each scene was last created with. The pointer is not owned and dangles once that view
  // is purged, until the scene is created again.
  std::map<std::string, Group*> views;
  // Counts scene objects, not views: the constructor adds one and the destructor takes it away.
  int scenesAlive = 0;

  struct LoggingScene : Scene {
    SceneManagerTest& t;
    std::string name;
    LoggingScene(SceneManagerTest& t, std::string n) : t(t), name(std::move(n)) { ++t.scenesAlive; }
    ~LoggingScene() override { --t.scenesAlive; }
    void create(Group& view) override {
      t.log.push_back(name + " create");
      t.views[name] = &view;
      // The box reaches out by the same amount on both sides: with a reach of 45 it is 570 wide
      // and runs from -45 to 525.
      auto* r = view.add<Rect>(kWidth + 2 * t.backgroundReach, 320.0f);
      r->setAnchor(0, 0);
      r->setPosition(-t.backgroundReach, 0);
      r->onTap([this](const TapEvent&) {
        t.log.push_back(name + " tapped");
        return true;
      });
    }
    void enter() override { t.log.push_back(name + " enter"); }
    void exit() override { t.log.push_back(name + " exit"); }
    void destroy() override { t.log.push_back(name + " destroy"); }
  };

  void SetUp() override {
    // The factory keeps its own copy of the name, because the loop variable is gone by the time a
    // scene is made.
    for (std::string n : {"menu", "book", "puzzle"})
      scenes.registerScene(n, [this, n] { return std::make_unique<LoggingScene>(*this, n); });
  }
  // The clock has to move first, since the animator works out its positions from the time it finds
  // there.
  void advance(double ms) {
    clock.advance(ms);
    animator.update();
  }
};

TEST_F(SceneManagerTest, UnknownScenesAreRefused) {
  EXPECT_FALSE(scenes.gotoScene("nowhere", Effect::None));
  EXPECT_TRUE(scenes.hasScene("menu"));
  EXPECT_FALSE(scenes.hasScene("nowhere"));
  EXPECT_EQ(scenes.current(), nullptr);
  EXPECT_TRUE(log.empty());
}

// The old scene's exit and the new one's create come at once in gotoScene; destroy and enter wait
// for the end of the slide. One millisecond before that end the log must still hold just two
// entries.
TEST_F(SceneManagerTest, LifeOrderWithPurge) {
  scenes.setPurgeOnSceneChange(true);
  ASSERT_TRUE(scenes.gotoScene("menu", Effect::None));
  EXPECT_EQ(log, (std::vector<std::string>{"menu create", "menu enter"}));
  log.clear();
  ASSERT_TRUE(scenes.gotoScene("book", Effect::SlideLeft));
  EXPECT_EQ(log, (std::vector<std::string>{"menu exit", "book create"}));
  EXPECT_TRUE(scenes.inTransition());
  EXPECT_EQ(scenes.currentName(), "book");
  advance(SceneManager::kDefaultDurationMs - 1);
  EXPECT_EQ(log.size(), 2u);
  // The serial is taken while the view still exists, because the pointer may not be used after the
  // purge; liveObject then looks the object up by its number.
  unsigned long menuView = views["menu"]->serial();
  advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"menu exit", "book create", "menu destroy", "book enter"}));
  EXPECT_FALSE(scenes.inTransition());
  EXPECT_EQ(liveObject(menuView), nullptr);  // the purged screen's objects are gone
  EXPECT_EQ(stage.numChildren(), 1u);
  log.clear();
  // A purged scene is built afresh on its next visit.
  scenes.gotoScene("menu", Effect::SlideRight);
  advance(SceneManager::kDefaultDurationMs);
  EXPECT_EQ(log, (std::vector<std::string>{"book exit", "menu create", "book destroy", "menu enter"}));
}

TEST_F(SceneManagerTest, WithoutPurgeTheOldViewIsHiddenAndReusedWithoutCreate) {
  scenes.gotoScene("menu", Effect::None);
  scenes.gotoScene("book", Effect::None);
  Group* menuView = views["menu"];
  EXPECT_FALSE(menuView->isVisible());
  log.clear();
  scenes.gotoScene("menu", Effect::None);
  EXPECT_EQ(log, (std::vector<std::string>{"book exit", "menu enter"}));
  EXPECT_TRUE(menuView->isVisible());
  EXPECT_EQ(scenes.currentView(), menuView);
}

TEST_F(SceneManagerTest, SlidesMoveBothViewsAcrossTheContentWidth) {
  scenes.gotoScene("menu", Effect::None);
  scenes.gotoScene("book", Effect::SlideLeft, 400);
  Group* menu = views["menu"];
  Group* book = views["book"];
  EXPECT_FLOAT_EQ(book->x(), kWidth);  // the new screen comes in from the right
  // Halfway only the limits are checked, not a position, so the test does not depend on the easing
  // curve.
  advance(200);
  EXPECT_GT(book->x(), 0);
  EXPECT_LT(book->x(), kWidth);
  EXPECT_FLOAT_EQ(menu->x(), book->x() - kWidth);  // the old one goes out to the left beside it
  advance(200);
  EXPECT_FLOAT_EQ(book->x(), 0);
  EXPECT_FALSE(menu->isVisible());

  scenes.gotoScene("menu", Effect::SlideRight, 400);
  EXPECT_FLOAT_EQ(menu->x(), -kWidth);  // back: the screen comes in from the left
  advance(200);
  EXPECT_FLOAT_EQ(book->x(), menu->x() + kWidth);
  advance(200);
  EXPECT_FLOAT_EQ(menu->x(), 0);
  EXPECT_FLOAT_EQ(book->x(), 0);  // hidden at rest for its next visit
}

// A window wider than the content area shows strips beside it, and backgrounds reach beyond the
// area: the views slide far enough that the new screen starts wholly off screen, not in a strip
// or over the edge of the screen it replaces.
TEST_F(SceneManagerTest, SlidesStartTheNewScreenWhollyOffScreen) {
  // Purging makes each visit run create again, which is how a box picks up the backgroundReach set
  // just before.
  scenes.setPurgeOnSceneChange(true);
  scenes.gotoScene("menu", Effect::None);
  shown = {-80, 0, 560, 320};
  scenes.gotoScene("book", Effect::SlideLeft, 400);
  // The window shows from -80 to 560, which is 640 units, more than the 480 of the content area.
  EXPECT_FLOAT_EQ(views["book"]->x(), 640);  // the shown width
  advance(200);
  EXPECT_FLOAT_EQ(views["menu"]->x(), views["book"]->x() - 640);
  advance(200);

  shown = {0, 0, kWidth, 320};
  backgroundReach = 45;
  scenes.gotoScene("puzzle", Effect::SlideLeft, 400);
  // The box begins 45 units left of its view, so the view has to start at 525 for the box's left
  // edge to sit at 480.
  EXPECT_FLOAT_EQ(views["puzzle"]->contentBounds().xMin, kWidth);
  advance(400);
  scenes.gotoScene("menu", Effect::SlideRight, 400);
  EXPECT_FLOAT_EQ(views["menu"]->contentBounds().xMax, 0);  // made again, its background reaching out too
  advance(400);
  EXPECT_FLOAT_EQ(views["menu"]->x(), 0);
}

// The taps made during the slide are dropped, not kept for later: of the three taps only the last
// one is logged, and it goes to the new scene.
TEST_F(SceneManagerTest, InputIsBlockedWhileATransitionRuns) {
  scenes.gotoScene("menu", Effect::None);
  scenes.gotoScene("book", Effect::SlideLeft);
  advance(100);
  EXPECT_TRUE(input.blocked());
  input.tap(10, 10);
  input.tap(300, 10);
  advance(SceneManager::kDefaultDurationMs);
  EXPECT_FALSE(input.blocked());
  input.tap(10, 10);
  EXPECT_EQ(log.back(), "book tapped");
  EXPECT_EQ(std::count(log.begin(), log.end(), "menu tapped") + std::count(log.begin(), log.end(), "book tapped"), 1);
}

TEST_F(SceneManagerTest, AGotoDuringATransitionFinishesItFirst) {
  scenes.setPurgeOnSceneChange(true);
  scenes.gotoScene("menu", Effect::None);
  scenes.gotoScene("book", Effect::SlideLeft);
  advance(100);
  log.clear();
  scenes.gotoScene("puzzle", Effect::SlideLeft);
  // The running slide is completed within the call: menu is destroyed and book entered, and only
  // then does book exit and puzzle get created. So each scene gets its enter before its exit, even
  // if it was never seen at rest.
  EXPECT_EQ(log, (std::vector<std::string>{"menu destroy", "book enter", "book exit", "puzzle create"}));
  EXPECT_FLOAT_EQ(views["book"]->x(), 0);
  advance(SceneManager::kDefaultDurationMs);
  EXPECT_EQ(log.back(), "puzzle enter");
  EXPECT_FALSE(input.blocked());
  EXPECT_EQ(stage.numChildren(), 1u);
}

TEST_F(SceneManagerTest, GoingToTheSceneShownDoesNothing) {
  scenes.gotoScene("menu", Effect::None);
  log.clear();
  // False does not only mean an unknown name; it also comes back when the scene is already the
  // current one.
  EXPECT_FALSE(scenes.gotoScene("menu", Effect::SlideLeft));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(scenes.inTransition());
}

TEST_F(SceneManagerTest, RemoveOtherScenesDestroysViewsAndSceneObjects) {
  scenes.gotoScene("menu", Effect::None);
  scenes.gotoScene("book", Effect::None);
  scenes.gotoScene("puzzle", Effect::None);
  EXPECT_EQ(scenesAlive, 3);
  EXPECT_EQ(stage.numChildren(), 3u);
  log.clear();
  // Without purging, the two earlier views were still on the stage, hidden. This call removes both
  // them and their scene objects, but the registered factories stay.
  scenes.removeOtherScenes();
  EXPECT_EQ(scenesAlive, 1);
  EXPECT_EQ(stage.numChildren(), 1u);
  // Counting the entries leaves open which of the two is destroyed first.
  EXPECT_EQ(std::count(log.begin(), log.end(), "menu destroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "book destroy"), 1);
  EXPECT_EQ(scenes.currentName(), "puzzle");
  log.clear();
  scenes.gotoScene("menu", Effect::None);  // made anew from its factory
  EXPECT_EQ(log, (std::vector<std::string>{"puzzle exit", "menu create", "menu enter"}));
}

TEST_F(SceneManagerTest, AnimationsOfADestroyedScreenTouchNothing) {
  scenes.setPurgeOnSceneChange(true);
  scenes.gotoScene("menu", Effect::None);
  DisplayObject& box = views["menu"]->child(0);
  bool completed = false;
  TweenSpec flight;
  flight.to = {{Prop::X, -100}};
  // In seconds, unlike the milliseconds elsewhere here. Four seconds outlast the slide, so the
  // tween is still running when its box is destroyed, and the 5000 ms below pass the time at which
  // it would have completed.
  flight.durationS = 4;
  flight.onComplete = [&](const TweenInfo&) { completed = true; };
  animator.tween(box, flight);
  scenes.gotoScene("book", Effect::SlideLeft);
  advance(SceneManager::kDefaultDurationMs);
  advance(5000);
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace plat
