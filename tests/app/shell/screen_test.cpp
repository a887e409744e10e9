/*
 * Drives the real scene system through a harness with small screens made for the purpose, and
 * checks what the screen base attaches, tracks and gives back over a visit. A visit begins at
 * create, input and timers begin only once the entry transition has ended, and everything started
 * is cancelled the moment the move away begins. The view's objects go after the exit transition,
 * and the screen object can outlive them. Tests therefore hold raw pointers to screens they do not
 * own and step time by hand between the stages. The later tests do the same for a screen with a
 * layout and for sounds loaded off the event thread.
 */
#include "app/shell/screen.h"

#include <gtest/gtest.h>

#include "app/shell/globals.h"
#include "app/shell/music.h"
#include "tests/app/shell/app_harness.h"

namespace app {
namespace {

using testing::AppHarness;
using testing::TempFolder;

// A screen that starts one of everything the base tracks.
class ProbeScreen : public Screen {
 public:
  // Takes its scene name from outside so that one class can stand in for several scenes, and
  // differences between them come from the name alone.
  explicit ProbeScreen(std::string name) : Screen(std::move(name)) {}
  bool tryGo(const std::string& scene) { return goTo(scene, plat::Effect::SlideLeft); }
  // A callback as a library would keep it: it adds its argument to *ran, or to *late after the visit.
  std::function<void(int)> keepCallback(int* ran, int* late) {
    // The first branch captures this and reads entered(), so it may run only while the screen
    // lives. The second captures nothing but the counter, because it can run after the screen
    // object is gone. The extra 100 marks a call made before the screen was entered.
    return whileVisiting([this, ran](int v) { *ran += v + (entered() ? 0 : 100); },
                         [late](int v) { *late += v; });
  }
  int taps = 0, touches = 0, anywhere = 0, creates = 0;
  bool timerFired = false, tweenDone = false;
  plat::Image* button = nullptr;
  CommonControls controls;
  plat::TimerId timer = 0;
  plat::TweenId move = 0;
  plat::SoundId sound = 0;

 private:
  // Listeners are asked for here, although they must not answer until the screen is entered; the
  // first test checks that the base holds them back until then.
  void onCreate(plat::Group& view) override {
    ++creates;
    button = view.add<plat::Image>("content/image/menu/book_icon.png", 40, 40);
    button->setPosition(100, 100);
    addCommonControls(view, contentArea(), controls, {Control::HomeButton, Control::AudioIcon});
    useCommonControls(controls);
    listenTaps({button});
    // Returning true consumes the touch, which keeps it from the screen-wide listener below.
    listenTouch(*button, [this](const plat::TouchEvent&) {
      ++touches;
      return true;
    });
    listenTouchesAnywhere([this](const plat::TouchEvent&) {
      ++anywhere;
      return true;
    });
    sound = loadSound("content/audio/page1.mp3");
  }
  void onEnter() override {
    // Due after 1000 ms, so a step of 1100 sees it fire and a step of 3000 after leaving proves it
    // was cancelled.
    timer = after(1000, [this] { timerFired = true; });
    plat::TweenSpec spec;
    spec.to = {{plat::Prop::X, 300}};
    spec.durationS = 2;
    spec.onComplete = [this](const plat::TweenInfo&) { tweenDone = true; };
    // Moves the button from x 100 to 300, so a layout kept from an earlier visit would show in the
    // button's position.
    move = tween(*button, spec);
    // Channel 3 is the one the exit test asks about, apart from kMusicChannel, whose tune must
    // play on.
    play(3, sound, -1);
  }
  // The view takes its children with it, so the pointers into it are dropped here. The tests read
  // the null button as the sign that the view has been destroyed.
  void onDestroy() override {
    button = nullptr;
    controls = {};
  }
  void tapped(plat::DisplayObject& target) override {
    if (&target == button) ++taps;
  }
};

class ScreenTest : public ::testing::Test {
 protected:
  // Registers both scenes before the app starts. Each creation replaces probe_ and adds to made_,
  // so a reference taken on an earlier visit still means the earlier screen.
  void SetUp() override {
    app_ = std::make_unique<AppHarness>(docs_.str());
    for (const char* name : {"test.probe", "content.page.training"})
      app_->registerScreen(name, [this, name] {
        auto p = std::make_unique<ProbeScreen>(name);
        // Taken before the pointer is handed over; the scene system owns the screen from then on.
        probe_ = p.get();
        ++made_;
        return p;
      });
    app_->start();
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void visit(const char* name) {
    ASSERT_TRUE(app_->rt->scenes().gotoScene(name, plat::Effect::SlideLeft));
    app_->settle();
  }
  // Declared before app_, so it is destroyed after it and the app never outlives its documents
  // folder.
  TempFolder docs_{"screen"};
  std::unique_ptr<AppHarness> app_;
  ProbeScreen* probe_ = nullptr;
  int made_ = 0;
};

TEST_F(ScreenTest, ControlsAnswerOnlyBetweenEnterAndExit) {
  ASSERT_TRUE(app_->rt->scenes().gotoScene("test.probe", plat::Effect::SlideLeft));
  // Long enough for the screen to have been created, short enough to stay inside the slide.
  app_->step(50);
  ASSERT_TRUE(app_->rt->scenes().inTransition());
  EXPECT_FALSE(probe_->entered());
  // Nothing is attached before the entry transition has ended: even past the input
  // blocking, a tap reaches no handler.
  EXPECT_FALSE(probe_->button->hasTapHandler());
  EXPECT_FALSE(probe_->controls.HomeButton->hasTapHandler());
  EXPECT_FALSE(probe_->button->hasTouchHandler());
  // Dispatched straight to the objects, past the input layer, which would otherwise hide a handler
  // attached too early.
  probe_->button->dispatchTap({});
  probe_->controls.HomeButton->dispatchTap({});
  EXPECT_EQ(probe_->taps, 0);
  EXPECT_EQ(app_->scene(), "test.probe");
  EXPECT_FALSE(app_->rt->timers().pending(probe_->timer)) << "timers start on enter";

  app_->settle();
  EXPECT_TRUE(probe_->entered());
  app_->tap(*probe_->button);
  EXPECT_EQ(probe_->taps, 1);
  // Later checks compare with these counts, so whatever the tap above added does not matter. Began
  // and Ended make two calls each time.
  const int touches = probe_->touches, anywhere = probe_->anywhere;
  app_->rt->input().touch(plat::Phase::Began, 1, 100, 100);
  app_->rt->input().touch(plat::Phase::Ended, 1, 100, 100);
  EXPECT_EQ(probe_->touches, touches + 2);
  EXPECT_EQ(probe_->anywhere, anywhere) << "the button consumed them";
  app_->rt->input().touch(plat::Phase::Began, 2, 5, 300);  // nothing of the probe there
  app_->rt->input().touch(plat::Phase::Ended, 2, 5, 300);
  EXPECT_EQ(probe_->anywhere, anywhere + 2);
  app_->tap(*probe_->controls.AudioIcon.group);
  EXPECT_EQ(app_->shell->Appdb.volume(), 0);
}

TEST_F(ScreenTest, ExitCancelsReleasesAndRemovesEverything) {
  visit("test.probe");
  ProbeScreen& p = *probe_;
  EXPECT_TRUE(app_->audio().isPlaying(3));
  // scene() names the menu as soon as the move begins, so the checks up to settle() see the state
  // during the exit transition: everything stopped, the objects still there.
  app_->tap(*p.controls.HomeButton);  // home: begins the move back to the menu
  EXPECT_EQ(app_->scene(), "content.page.menu");
  EXPECT_FALSE(p.entered());
  EXPECT_FALSE(app_->rt->timers().pending(p.timer));
  EXPECT_FALSE(app_->rt->animator().running(p.move));
  EXPECT_FALSE(app_->audio().isPlaying(3));
  EXPECT_TRUE(app_->audio().isPlaying(kMusicChannel)) << "the tune is not the screen's";
  ASSERT_NE(p.button, nullptr) << "objects live until the exit transition ends";
  EXPECT_FALSE(p.button->hasTapHandler());
  EXPECT_FALSE(p.button->hasTouchHandler());
  EXPECT_FALSE(p.controls.HomeButton->hasTapHandler());
  EXPECT_FALSE(p.controls.AudioIcon.group->hasTapHandler());

  app_->settle();
  // Goes past both the 1000 ms timer and the 2 s tween, so neither completion is merely late.
  app_->step(3000);
  EXPECT_FALSE(p.timerFired);
  EXPECT_FALSE(p.tweenDone);
  EXPECT_EQ(p.button, nullptr) << "destroyed after the exit transition";
  p.anywhere = 0;
  app_->rt->input().touch(plat::Phase::Began, 1, 5, 300);
  app_->rt->input().touch(plat::Phase::Ended, 1, 5, 300);
  EXPECT_EQ(p.anywhere, 0) << "the screen-wide listener went with the screen";
}

TEST_F(ScreenTest, HomeSlidesRightAndEveryVisitStartsFromNothing) {
  visit("test.probe");
  app_->tap(*probe_->controls.HomeButton);
  // One frame is enough to have the slide under way with the menu's view still left of its place.
  app_->step(1000.0 / 60);
  ASSERT_TRUE(app_->rt->scenes().inTransition());
  EXPECT_LT(app_->rt->scenes().currentView()->x(), 0) << "the menu comes in from the left";
  app_->settle();

  // Counted as a difference, since the first visit has already made a screen.
  const int made = made_;
  visit("test.probe");
  EXPECT_EQ(made_, made + 1) << "every visit gets a fresh screen object";
  EXPECT_EQ(probe_->creates, 1);
  EXPECT_NE(probe_->button, nullptr);
  EXPECT_EQ(probe_->button->x(), 100) << "a fresh layout, not the one the tween moved";
  app_->step(1100);
  EXPECT_TRUE(probe_->timerFired);
}

TEST_F(ScreenTest, ACallbackArrivingAfterTheVisitTakesItsLateBranchEvenWhenTheScreenIsGone) {
  int ran = 0, late = 0;
  std::function<void(int)> beforeEnter;
  // No settle() here: the screen exists but has not been entered, and a callback kept now must
  // still count as part of the visit.
  app_->rt->scenes().gotoScene("test.probe", plat::Effect::SlideLeft);
  beforeEnter = probe_->keepCallback(&ran, &late);
  beforeEnter(1);
  EXPECT_EQ(ran, 101) << "the visit starts at create, before the screen is entered";
  app_->settle();
  std::function<void(int)> cb = probe_->keepCallback(&ran, &late);
  cb(2);
  EXPECT_EQ(ran, 103);

  app_->tap(*probe_->controls.HomeButton);  // the visit ends as the move away begins
  cb(4);
  EXPECT_EQ(ran, 103);
  EXPECT_EQ(late, 4);
  app_->settle();
  app_->rt->scenes().removeOtherScenes();  // the screen object itself is gone now
  cb(8);
  beforeEnter(16);
  EXPECT_EQ(ran, 103);
  // 4 + 8 + 16: each call after the visit took the late branch, the one kept before entering
  // included.
  EXPECT_EQ(late, 28);
}

TEST_F(ScreenTest, KeysConsumedOnlyWhereTheRowSaysSo) {
  visit("content.page.training");
  // The probe handles no keys itself, so it is the scene's name that decides whether the key is
  // taken.
  app_->rt->input().key({"back", true});
  app_->rt->input().key({"back", false});
  app_->step(50);
  EXPECT_FALSE(app_->rt->ended());
  EXPECT_EQ(app_->scene(), "content.page.training");

  app_->tap(*probe_->controls.HomeButton);
  app_->settle();
  EXPECT_FALSE(app_->askingToLeave());
  visit("test.probe");
  app_->rt->input().key({"back", true});
  app_->step(50);
  EXPECT_TRUE(app_->askingToLeave()) << "a back key no screen takes asks before the app ends";
  EXPECT_FALSE(app_->rt->ended());
}

TEST_F(ScreenTest, ASceneNoScreenRegistersIsLoggedAndTheScreenStays) {
  visit("test.probe");
  ::testing::internal::CaptureStderr();
  const bool went = probe_->tryGo("content.page.nowhere");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(went);
  EXPECT_NE(err.find("content.page.nowhere"), std::string::npos) << err;
  // The refused move must leave the visit whole: same scene, still entered.
  EXPECT_EQ(app_->scene(), "test.probe");
  EXPECT_TRUE(probe_->entered());
}

// A screen with a layout of its own, loading sounds off the event thread as the book loads its pages.
class LoadingScreen : public LayoutScreen<Layout> {
 public:
  LoadingScreen() : LayoutScreen("test.loading") {}
  // Loads a sound whose landing is added to *landed.
  SoundLoad load(std::vector<plat::SoundId>* landed) {
    // A load that fails is recorded as id 0, which has no duration in the mixer.
    return loadSoundAsync("content/audio/page1.mp3",
                          [landed](const plat::Result<plat::SoundId>& s) { landed->push_back(s.valueOr(0)); });
  }
  using Screen::cancelSoundLoad;
  using Screen::loadSound;

 private:
  void onCreate(plat::Group& view) override { beginLayout(view, contentArea(), ui_); }
};

class LoadingScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<AppHarness>(docs_.str());
    app_->registerScreen("test.loading", [this] {
      auto s = std::make_unique<LoadingScreen>();
      screen_ = s.get();
      return s;
    });
    app_->start();
    ASSERT_TRUE(app_->rt->scenes().gotoScene("test.loading", plat::Effect::SlideLeft));
    app_->settle();
  }
  void leave() {
    ASSERT_TRUE(app_->rt->scenes().gotoScene(kMenuScene, plat::Effect::SlideRight));
    app_->settle();
  }
  // Sounds the mixer still holds (its ids count up from 1).
  int liveSounds() {
    int n = 0;
    // A released or unused id reports no duration and adds nothing. Ids of 500 and above are not
    // looked at.
    for (plat::SoundId id = 1; id < 500; ++id) n += app_->audio().durationMs(id) > 0;
    return n;
  }
  TempFolder docs_{"loading"};
  std::unique_ptr<AppHarness> app_;
  LoadingScreen* screen_ = nullptr;
};

TEST_F(LoadingScreenTest, TheLayoutGoesWithTheViewAndTheScreenObjectStays) {
  ASSERT_NE(screen_->ui().group, nullptr);
  ASSERT_NE(screen_->ui().Bg, nullptr);
  // The reference stays good after leave(), since ending the transition destroys the view but not
  // the screen object.
  LoadingScreen& left = *screen_;
  leave();
  EXPECT_EQ(left.ui().group, nullptr) << "destroyed after the exit transition";
  EXPECT_EQ(left.ui().Bg, nullptr);
  EXPECT_EQ(left.view(), nullptr);
}

// A sound that lands in the visit is the visit's; one cancelled, or landing after the visit, is
// given back unseen.
TEST_F(LoadingScreenTest, LoadsOffTheEventThreadAreTrackedCancelledOrDroppedAfterTheVisit) {
  // The app may hold sounds of its own, so the test judges by the change from this count.
  const int before = liveSounds();
  std::vector<plat::SoundId> landed;
  screen_->load(&landed);
  // Cancelled before any frame has passed, so its landing must not be called.
  screen_->cancelSoundLoad(screen_->load(&landed));
  EXPECT_TRUE(landed.empty()) << "nothing lands before the next frame";
  app_->step(1000.0 / 60);
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_GT(app_->audio().durationMs(landed[0]), 0);
  EXPECT_EQ(liveSounds(), before + 1) << "the cancelled one was released as it landed";

  screen_->load(&landed);  // still on its way when the visit ends
  // Ends the visit with one sound landed and one on its way; the count must return to its start,
  // so both are given back.
  leave();
  EXPECT_EQ(landed.size(), 1u) << "nothing lands past the visit";
  EXPECT_EQ(app_->audio().durationMs(landed[0]), 0) << "the visit's sound is released on exit";
  EXPECT_EQ(liveSounds(), before);
}

// A sound that does not load is none, and the line on stderr says which and why.
TEST_F(LoadingScreenTest, ASoundThatDoesNotLoadIsNamedWithWhy) {
  ::testing::internal::CaptureStderr();
  const plat::SoundId none = screen_->loadSound("content/audio/none.mp3");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(none, 0);
  // rfind from position 0 matches only at the very start, so nothing may come before the line.
  EXPECT_EQ(said.rfind("pebblelite: the sound content/audio/none.mp3 could not be loaded (", 0), 0u) << said;
  EXPECT_NE(said.find("No such file or directory)\n"), std::string::npos) << said;
}

}  // namespace
}  // namespace app
