/*
 * Drives the menu in the real app with taps and a stepped clock, and checks where each icon leads,
 * what happens to the tune and how the airship flies. The fixture puts a bare Landing screen
 * behind each row that has a menu entry, so a tap makes a true scene change without running the
 * activity. A test typically launches, taps, settles the slide and returns with back(). The menu
 * is looked up again at each use, since the current scene changes on the way.
 */
#include "app/menu/menu_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/shell/globals.h"
#include "app/shell/music.h"
#include "app/shell/scene_registry.h"
#include "tests/app/shell/app_harness.h"

namespace app::menu {
namespace {

using app::testing::AppHarness;
using app::testing::EmulatedDevice;
using app::testing::TempFolder;

// Where the menu leads, with a bare screen standing in for each activity.
class Landing : public Screen {
 public:
  using Screen::Screen;
  // Lets a test, which stands outside the class, go back to the menu the way a screen does.
  void leave() { goHome(); }

 private:
  void onCreate(plat::Group&) override {}
};

// Holds one app and its settings folder. The folder is declared first, so it outlives the app.
class MenuTest : public ::testing::Test {
 protected:
  void launch(EmulatedDevice device = {"iPhone1,1", 480, 320}, const char* settings = nullptr) {
    // Saved settings must be in the folder before the app starts, or the run would begin with the
    // defaults.
    if (settings) docs_.write(kSettingsFile, settings);
    app_ = std::make_unique<AppHarness>(docs_.str(), device);
    for (const ScreenRow* row : screenRows())
      if (row->menuEntry) {
        // Copied into the lambda by value, because the loop variable is gone by the time a screen
        // is made.
        const char* name = row->scene;
        app_->registerScreen(name, [name] { return std::make_unique<Landing>(name); });
      }
    app_->start();
  }
  MenuScene& menu() { return dynamic_cast<MenuScene&>(*app_->rt->scenes().current()); }
  const MenuUI& ui() { return menu().ui(); }
  Airship& ship() { return *ui().airship_anim; }
  // Works only while a Landing is on show, as the cast throws otherwise. Settling finishes the
  // slide, during which the menu would ignore taps.
  void back() {
    dynamic_cast<Landing&>(*app_->rt->scenes().current()).leave();
    app_->settle();
  }
  TempFolder docs_{"menu"};
  std::unique_ptr<AppHarness> app_;
};

TEST_F(MenuTest, EachIconSlidesLeftToItsScreenAndOnlyTheBookPausesTheTune) {
  launch();
  // Holds pointers to members, not to images, so each turn of the loop picks the icon from the
  // menu then on show.
  const std::pair<plat::Image* MenuUI::*, const char*> links[] = {
      {&MenuUI::book_icon, "content.page.book"},
      {&MenuUI::coloring_button, "content.page.slidercolor"},
      {&MenuUI::puzzle_button, "content.page.sliderpuzzle"},
      {&MenuUI::PhotoBooth_button, "content.page.photobooth"},
      {&MenuUI::training_video_icon, "content.page.training"},
      {&MenuUI::TV, "content.page.videopage"},
  };
  for (const auto& [field, scene] : links) {
    SCOPED_TRACE(scene);
    app_->tap(*(ui().*field));
    EXPECT_EQ(app_->scene(), scene);
    // One frame into the change: far enough for the transition to be running, too early for the
    // new screen to have reached its place.
    app_->step(1000.0 / 60);
    ASSERT_TRUE(app_->rt->scenes().inTransition());
    EXPECT_GT(app_->rt->scenes().currentView()->x(), 0) << "the new screen comes in from the right";
    const bool book = std::string(scene) == "content.page.book";
    EXPECT_EQ(app_->audio().isPaused(kMusicChannel), book);
    // A paused channel still counts as playing, so this holds for the book too and shows that the
    // tune was not stopped.
    EXPECT_TRUE(app_->audio().isPlaying(kMusicChannel));
    app_->settle();
    back();
    ASSERT_EQ(app_->scene(), kMenuScene);
    // The book comes first in the table, and without this its pause would still be there when the
    // colouring icon is checked.
    app_->shell->music.resumeMusic();  // what the book's own home button does
  }
}

// A screen is put on the menu by its row naming a picture the menu draws: a picture no row
// claims, or a row naming a picture the menu lacks, is a screen that cannot be reached.
TEST_F(MenuTest, EveryPictureOnTheMenuIsTheEntryOfAScreenOrOneOfTheMenusOwn) {
  launch();
  std::set<std::string> claimed;
  for (const ScreenRow* row : screenRows())
    if (row->menuEntry) claimed.insert(row->menuEntry);
  const MenuUI& u = ui();
  // The menu's own objects are recognised by address, so a picture that merely shares a name with
  // one of them still needs a row.
  const std::set<const plat::DisplayObject*> own = {u.Bg,         u.shelf, u.group_members, u.Quillmark,
                                                    u.Heading,    u.icon,  u.controls.Logo, u.airship_anim,
                                                    u.controls.AudioIcon.group};
  for (std::size_t i = 0; i < u.group->numChildren(); ++i) {
    const plat::DisplayObject& picture = u.group->child(i);
    if (own.count(&picture)) continue;
    EXPECT_TRUE(claimed.count(picture.name()))
        << "the menu draws " << picture.name() << ", but no screen's row names it as its menu entry";
  }
  // The other direction: each entry named by a row must be drawn, and a tap on it must open that
  // row's scene. The entry is found through a new ui() call, because the menu is left and entered
  // again on each turn.
  for (const ScreenRow* row : screenRows()) {
    if (!row->menuEntry) continue;
    const plat::DisplayObject* entry = plat::findNamed(*ui().group, row->menuEntry);
    ASSERT_NE(entry, nullptr) << row->scene << " names the menu entry " << row->menuEntry
                              << ", which the menu does not draw";
    app_->tap(*entry);
    EXPECT_EQ(app_->scene(), row->scene) << "a tap on the menu's " << row->menuEntry;
    app_->settle();
    // A row may lead to the menu itself. back() would then throw, because the current scene is no
    // Landing.
    if (app_->scene() != kMenuScene) back();
    app_->shell->music.resumeMusic();
  }
}

// Pausing and muting are separate: the saved volume of 0 must survive the pause and the way back,
// with audio_on hidden.
TEST_F(MenuTest, TheBookPausesAMutedTuneAndTheMenuStillShowsSoundOff) {
  launch({"iPhone1,1", 480, 320}, R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
  app_->tap(*ui().book_icon);
  EXPECT_TRUE(app_->audio().isPaused(kMusicChannel));
  app_->settle();
  back();
  EXPECT_EQ(ui().controls.AudioIcon.audio_on->alpha(), 0);
  EXPECT_EQ(app_->audio().volume(kMusicChannel), 0);
}

TEST_F(MenuTest, OtherActivitiesLeaveTheTuneWhereItHasGot) {
  launch();
  app_->step(500);
  app_->tap(*ui().coloring_button);
  app_->settle();
  app_->step(2000);
  back();
  // The tune ran 500 ms before the tap and must also count the 2000 ms spent in the activity.
  EXPECT_GT(app_->audio().positionMs(kMusicChannel), 2000);
  EXPECT_FALSE(app_->audio().isPaused(kMusicChannel));
}

TEST_F(MenuTest, TapsWhileTheMenuSlidesBackInDoNothing) {
  launch();
  app_->tap(*ui().coloring_button);
  app_->settle();
  // Calls leave() and not back(), which would settle the slide this test needs to catch half done.
  dynamic_cast<Landing&>(*app_->rt->scenes().current()).leave();
  app_->step(1000.0 / 60);
  ASSERT_TRUE(app_->rt->scenes().inTransition());
  ASSERT_EQ(app_->scene(), kMenuScene);
  app_->tap(*ui().TV);
  ui().TV->dispatchTap({});  // past the input blocking: no handler is attached yet
  ui().airship_anim->dispatchTap({});
  app_->settle();
  EXPECT_EQ(app_->scene(), kMenuScene);
  EXPECT_FALSE(menu().flight().has_value());
  app_->tap(*ui().TV);  // entered now
  EXPECT_EQ(app_->scene(), "content.page.videopage");
}

// The airship goes from (148.8, 41.6) to (33.6, -49) in 4 s, which is 28.8 units a second across.
// That makes 57.6 after 2 s and 86.4 after 3 s; at 3.9 s it is 2.88 short of the end. The second
// pass shows that a flight can start again from rest.
TEST_F(MenuTest, AirshipFliesFourSecondsAndIgnoresTapsUntilBack) {
  launch();
  EXPECT_NEAR(ship().oldx, 148.8f, 1e-3);
  EXPECT_NEAR(ship().oldy, 41.6f, 1e-3);
  // A frame at 60 a second moves the ship 0.48 across and about 0.38 down or up, so 0.6 allows one
  // frame but not two across.
  constexpr float kTol = 0.6f;  // one frame of movement
  for (int flight = 0; flight < 2; ++flight) {
    SCOPED_TRACE(flight == 0 ? "first flight" : "second flight");
    app_->tap(ship());
    ASSERT_TRUE(menu().flight().has_value());
    const plat::TweenId id = *menu().flight();
    app_->step(2000);
    EXPECT_NEAR(ship().x(), 148.8f - 57.6f, kTol);
    EXPECT_NEAR(ship().y(), (41.6f - 49) / 2, kTol);
    app_->tap(ship());  // taps on the flying airship change nothing
    app_->step(1000);
    app_->tap(ship());
    // The same id shows that the taps did not put a new flight in place of the running one.
    EXPECT_EQ(menu().flight(), id);
    EXPECT_NEAR(ship().x(), 148.8f - 86.4f, kTol);
    app_->step(900);
    EXPECT_NEAR(ship().x(), 33.6f + 2.88f, kTol) << "still flying at 3.9 s";
    app_->step(150);
    // Compared exactly: the ship is put back on its stored rest position, 50 ms after the flight's
    // end.
    EXPECT_EQ(ship().x(), ship().oldx) << "back at rest";
    EXPECT_EQ(ship().y(), ship().oldy);
    EXPECT_FALSE(menu().flight().has_value());
    EXPECT_EQ(app_->scene(), kMenuScene);
  }
}

TEST_F(MenuTest, AFlightStillUnderWayWhenTheMenuIsLeftTouchesNothing) {
  launch();
  // Kept to ask the menu being left about its flight while the slide is still running. It is not
  // used after settle().
  MenuScene& left = menu();
  app_->tap(ship());
  app_->step(1000);
  ASSERT_TRUE(left.flight().has_value());
  // Copied out now, because leaving the menu empties flight() and the animator has to be asked
  // about this very id.
  const plat::TweenId flight = *left.flight();
  app_->tap(*ui().puzzle_button);
  ASSERT_EQ(app_->scene(), "content.page.sliderpuzzle");
  EXPECT_FALSE(left.flight().has_value());
  EXPECT_FALSE(app_->rt->animator().running(flight)) << "the flight ends when the menu is left";
  app_->settle();
  app_->step(5000);  // well past the flight's end: under the sanitizers any touch would show
  back();
  EXPECT_EQ(ship().x(), ship().oldx);
  app_->tap(ship());
  EXPECT_TRUE(menu().flight().has_value());
}

// Every image without an action, tapped where it is the topmost object, does nothing.
TEST_F(MenuTest, ImagesWithoutAnActionDoNothing) {
  launch();
  const MenuUI& u = ui();
  const plat::Image* inert[] = {u.Bg, u.shelf, u.group_members, u.Quillmark, u.Heading, u.icon, u.controls.Logo};
  const plat::Group& g = *u.group;
  for (const plat::Image* img : inert) {
    SCOPED_TRACE(img->name());
    const std::size_t index = g.indexOf(*img);
    const plat::Bounds b = img->contentBounds();
    std::optional<plat::Point> spot;
    // Tries points a tenth of the picture's size apart and takes the first free one. For Bg, 570 x
    // 360 centred on 480 x 320, the first is (12, 16); the Logo's box covers it, so the search
    // moves on.
    for (float fy = 0.1f; fy < 1 && !spot; fy += 0.1f)
      for (float fx = 0.1f; fx < 1 && !spot; fx += 0.1f) {
        plat::Point p{b.xMin + fx * b.width(), b.yMin + fy * b.height()};
        // A tap falls through an object without a handler, so keep clear of every control too.
        bool covered = p.x < 0 || p.y < 0 || p.x > 480 || p.y > 320;
        // Counts two kinds of object as cover: whatever is drawn above the picture, and anything
        // with a handler at whatever depth.
        for (std::size_t i = 0; i < g.numChildren() && !covered; ++i)
          covered = (i > index || g.child(i).hasTapHandler()) && g.child(i).contentBounds().contains(p);
        if (!covered) spot = p;
      }
    // Without a free point there is nothing to tap, and the checks below would pass without having
    // tested this picture.
    ASSERT_TRUE(spot.has_value());
    app_->tapAt(spot->x, spot->y);
    app_->step(50);
    EXPECT_EQ(app_->scene(), kMenuScene);
    EXPECT_FALSE(app_->rt->scenes().inTransition());
    EXPECT_EQ(app_->shell->Appdb.volume(), 1);
    EXPECT_FALSE(menu().flight().has_value());
    EXPECT_FALSE(app_->audio().isPaused(kMusicChannel));
  }
}

}  // namespace
}  // namespace app::menu
