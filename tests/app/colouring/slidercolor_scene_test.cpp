// The colouring picture chooser on the headless app: its layout, stepping through the seven
// pictures, and the half-second wait before the colouring screen opens.

#include "app/colouring/slidercolor_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/colouring/colouring_scene.h"
#include "app/shell/chooser_scene.h"
#include "app/shell/globals.h"
#include "tests/app/shell/app_harness.h"

namespace app::slidercolor {
namespace {

using app::testing::AppHarness;
using app::testing::EmulatedDevice;
using app::testing::TempFolder;

// Stands in for the colouring screen and counts its visits.
class Landing : public Screen {
 public:
  // The counter belongs to the fixture and is held by reference, so the count carries on when a
  // later visit makes a new Landing.
  explicit Landing(int& creates) : Screen(colouring::kColouringScene), creates_(creates) {}

 private:
  void onCreate(plat::Group&) override { ++creates_; }
  int& creates_;
};

class ChooserTest : public ::testing::Test {
 protected:
  void launch(EmulatedDevice device = {"iPhone1,1", 480, 320}) {
    build(device);
    app_->start();
    open();
  }
  // A run up to, not including, the start event.
  void build(EmulatedDevice device = {"iPhone1,1", 480, 320}) {
    // The new harness is constructed before the assignment releases the old one. A test that runs
    // the app twice therefore resets app_ itself first, so that the second run finds the first
    // one's settings written.
    app_ = std::make_unique<AppHarness>(docs_.str(), device);
    app_->registerScreen(colouring::kColouringScene, [this] { return std::make_unique<Landing>(colouringVisits_); });
  }
  // Goes to the chooser directly, without a tap on the menu. A failed ASSERT here leaves only this
  // function, and the calling test carries on.
  void open() {
    ASSERT_TRUE(app_->rt->scenes().gotoScene(kSliderColorScene, plat::Effect::SlideLeft));
    app_->settle();
    ASSERT_EQ(app_->scene(), kSliderColorScene);
  }
  // Looks up the current scene on every call and throws std::bad_cast when that is not a chooser,
  // so ui() may be used only while the chooser is on show.
  ChooserScene& chooser() { return dynamic_cast<ChooserScene&>(*app_->rt->scenes().current()); }
  const ChooserUI& ui() { return chooser().ui(); }
  static plat::Point centre(const plat::DisplayObject& o) {
    const plat::Bounds b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }

  // Declared before app_ and so destroyed after it: the folder is still there while the app shuts
  // down, and a second app can read what the first one saved.
  TempFolder docs_{"chooser"};
  std::unique_ptr<AppHarness> app_;
  int colouringVisits_ = 0;
};

// On 480 x 320 the preview's centre is 0.53 of the width and 0.415 of the height, and the board's
// is 0.53 and one half. The arrows are measured from the board's centre, which puts the back arrow
// at about (193.4, 229.78).
TEST_F(ChooserTest, LayoutPlacesTheBoardPreviewAndArrowHitAreas) {
  launch();  // 480 x 320
  EXPECT_EQ(ui().image1->path(), "content/image/colorslider/image_1.png");
  const plat::Point preview = centre(*ui().image1), board = centre(*ui().board);
  EXPECT_NEAR(preview.x, 254.4f, 1e-3);
  EXPECT_NEAR(preview.y, 132.8f, 1e-3);
  EXPECT_NEAR(board.x, 254.4f, 1e-3);
  EXPECT_NEAR(board.y, 160, 1e-3);
  const plat::Point prev = centre(*ui().slide_prev), next = centre(*ui().slide_next);
  EXPECT_NEAR(prev.x - board.x, -61, 1e-3);
  EXPECT_NEAR(prev.y - board.y, 69.78f, 0.01);
  EXPECT_NEAR(next.x - board.x, 46.92f, 0.01);
  EXPECT_NEAR(next.y - board.y, 64.08f, 0.01);
  EXPECT_NEAR(ui().slide_prev->contentBounds().width(), 23.8f, 1e-3);
  EXPECT_EQ(ui().slide_next->alpha(), 0);
  // The preview shows through the board's window: drawn above the background, below the board.
  EXPECT_EQ(ui().group->indexOf(*ui().image1), 1u);
  EXPECT_EQ(ui().group->indexOf(*ui().board), 2u);
}

TEST_F(ChooserTest, ArrowsStepBetweenOneAndSevenWithoutWrapping) {
  launch();
  app_->tap(*ui().slide_prev);
  EXPECT_EQ(app_->shell->Appdb.colorlevel(), 1) << "the back arrow does nothing at the first picture";
  // Starting from picture 1, six taps reach picture 7 and the seventh must change nothing.
  for (int i = 0; i < kPictureCount; ++i) app_->tap(*ui().slide_next);
  EXPECT_EQ(app_->shell->Appdb.colorlevel(), 7);
  EXPECT_EQ(ui().image1->path(), "content/image/colorslider/image_7.png");
  app_->tap(*ui().slide_prev);
  EXPECT_EQ(app_->shell->Appdb.colorlevel(), 6);
  // Fetched after the tap, because a step puts a new image in place of the old one. A reference
  // taken earlier would not be the preview now on show.
  const plat::Image& preview = *ui().image1;
  EXPECT_EQ(preview.path(), "content/image/colorslider/image_6.png");
  EXPECT_EQ(preview.name(), "image1");
  EXPECT_EQ(preview.width(), 211);
  EXPECT_EQ(preview.height(), 156);
  EXPECT_NEAR(centre(preview).x, 254.4f, 1e-3);
  EXPECT_EQ(ui().group->indexOf(preview), 1u) << "the new preview takes the old one's place in the drawing order";
}

TEST_F(ChooserTest, TheChosenPictureIsShownOnTheNextVisitAndTheNextRun) {
  launch();
  for (int i = 0; i < 3; ++i) app_->tap(*ui().slide_next);
  app_->tap(*ui().controls.HomeButton);
  app_->settle();
  ASSERT_EQ(app_->scene(), kMenuScene);
  open();
  EXPECT_EQ(ui().image1->path(), "content/image/colorslider/image_4.png");
  app_->rt->requestExit();  // writes the settings file
  app_.reset();
  build();
  // The file already holds 4, yet the level still reads 1 here: saved settings are taken up by the
  // start event, not when the app is built.
  ASSERT_EQ(app_->shell->Appdb.colorlevel(), 1);
  app_->start();
  open();
  EXPECT_EQ(ui().image1->path(), "content/image/colorslider/image_4.png");
}

// The first tap's wait ends at 500 ms, between the checks at 450 and 510. Had the second tap at
// 100 ms begun the wait afresh, the screen would open at 600 and the check at 510 would fail.
TEST_F(ChooserTest, EveryPictureOpensHalfASecondAfterTheTapAndSecondTapsChangeNothing) {
  launch();
  for (int level = 1; level <= kPictureCount; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(app_->shell->Appdb.colorlevel(), level);
    const int before = colouringVisits_;
    app_->tap(*ui().image1);
    app_->step(100);
    app_->tap(*ui().image1);
    app_->step(350);  // 450 ms after the first tap
    EXPECT_EQ(app_->scene(), kSliderColorScene);
    app_->step(60);
    EXPECT_EQ(app_->scene(), colouring::kColouringScene);
    app_->settle();
    // Runs well past 600 ms, when a wait begun by the second tap would end, so a second scene
    // change would show up in the count.
    app_->step(500);
    EXPECT_EQ(colouringVisits_, before + 1) << "one tap, one scene change";
    EXPECT_EQ(app_->scene(), colouring::kColouringScene);
    open();
    if (level < kPictureCount) app_->tap(*ui().slide_next);
  }
}

// Home is tapped 200 ms into the wait. The further 1000 ms carry the clock far beyond the moment
// when the colouring screen would have opened.
TEST_F(ChooserTest, HomeWithinTheWaitLeavesForTheMenuAndTheColouringScreenNeverFollows) {
  launch();
  app_->tap(*ui().image1);
  EXPECT_TRUE(chooser().opening());
  app_->step(200);
  app_->tap(*ui().controls.HomeButton);
  EXPECT_EQ(app_->scene(), kMenuScene);
  app_->settle();
  app_->step(1000);
  EXPECT_EQ(app_->scene(), kMenuScene);
  EXPECT_EQ(colouringVisits_, 0);
}

}  // namespace
}  // namespace app::slidercolor
