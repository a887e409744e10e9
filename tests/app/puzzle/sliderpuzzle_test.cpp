/*
 * Drives the puzzle chooser by taps: from the menu to the chooser, along its five previews, into a
 * puzzle and back. The level stored in Appdb ties the steps together, since the arrows change it,
 * the preview shows it and the puzzle opens by it. The shared check therefore compares the preview
 * with the stored level as well as its place on the screen. The last test carries that level
 * through a new visit and then through a second app on the same documents folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/shell/globals.h"
#include "tests/app/puzzle/puzzle_harness.h"

namespace app::sliderpuzzle {
namespace {

using puzzle::testing::centreOf;
using puzzle::testing::PuzzleHarness;

class PuzzleChooserTest : public ::testing::Test {
 protected:
  // Needs an app that has not been started, and runs again after the app is replaced. A failed
  // ASSERT here returns from open() alone, and the test body goes on.
  void open() {
    h_.start();
    h_.app->tap(*dynamic_cast<menu::MenuScene&>(*h_.app->rt->scenes().current()).ui().puzzle_button);
    h_.app->settle();
    ASSERT_EQ(h_.app->scene(), kSliderPuzzleScene);
  }
  // Looked up at each call and not kept, because a reference would dangle once the last test
  // replaces the app.
  const ChooserUI& ui() { return h_.chooser().ui(); }
  std::string preview(int n) { return "content/image/puzzleslider/image_" + std::to_string(n) + ".png"; }
  // The preview on show, in its place: directly above Bg, below the board, at its size and centre.
  void expectPreview(int n) {
    const plat::Image& p = *ui().image1;
    EXPECT_EQ(p.path(), preview(n));
    EXPECT_EQ(h_.app->shell->Appdb.puzzlelevel(), n);
    const plat::Group& g = *ui().group;
    EXPECT_EQ(g.indexOf(p), g.indexOf(*ui().Bg) + 1);
    EXPECT_EQ(g.indexOf(*ui().board), g.indexOf(p) + 1);
    EXPECT_EQ(p.width(), 211);
    EXPECT_EQ(p.height(), 156);
    // The place is a share of the 570 x 320 content: 0.53 * 570 = 302.1 across and 0.415 * 320 =
    // 132.8 down.
    EXPECT_NEAR(p.x(), 0.53f * 570, 1e-3);
    EXPECT_NEAR(p.y(), 0.415f * 320, 1e-3);
  }
  PuzzleHarness h_;
};

TEST_F(PuzzleChooserTest, TheArrowsStepThroughTheFivePuzzlesWithoutWrappingAround) {
  open();
  expectPreview(1);
  const plat::Point board = centreOf(*ui().board);
  EXPECT_NEAR(ui().slide_prev->x() - board.x, -61, 1e-3);
  EXPECT_NEAR(ui().slide_prev->y() - board.y, 314 / 4.5f, 1e-3);
  EXPECT_NEAR(ui().slide_next->x() - board.x, 244 / 5.2f, 1e-3);
  EXPECT_NEAR(ui().slide_next->y() - board.y, 314 / 4.9f, 1e-3);
  // The next arrow is fully transparent, yet the taps below still reach it.
  EXPECT_EQ(ui().slide_next->alpha(), 0);

  h_.app->tap(*ui().slide_prev);
  expectPreview(1);
  for (int n = 2; n <= 5; ++n) {
    h_.app->tap(*ui().slide_next);
    expectPreview(n);
  }
  h_.app->tap(*ui().slide_next);
  expectPreview(5);
  for (int n = 4; n >= 1; --n) {
    h_.app->tap(*ui().slide_prev);
    expectPreview(n);
  }
  ASSERT_EQ(ui().pictures.size(), 2u);
  EXPECT_EQ(ui().pictures[0]->name(), "girl");
  EXPECT_EQ(ui().pictures[1]->name(), "puzzle_icon");
  for (plat::Image* decoration : ui().pictures) h_.app->tap(*decoration);
  // Half a second gives a scene change set off by a tap time to show.
  h_.app->step(500);
  EXPECT_EQ(h_.app->scene(), kSliderPuzzleScene) << "the decorations take no taps";
  EXPECT_FALSE(h_.app->rt->scenes().inTransition());
}

TEST_F(PuzzleChooserTest, TappingThePreviewOpensThatPuzzleAtOnceForEachOfTheFive) {
  open();
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    // The chooser returns on the puzzle just visited, so a single step reaches the next one.
    if (n > 1) h_.app->tap(*ui().slide_next);
    h_.app->tap(*ui().image1);
    EXPECT_EQ(h_.app->scene(), puzzle::kPuzzleScene) << "no wait before the change";
    // The view's position is read one frame in, while the slide is still under way; after settle()
    // the direction could no longer be told.
    h_.app->step(1000.0 / 60);
    EXPECT_GT(h_.app->rt->scenes().currentView()->x(), 0) << "slides in from the right";
    h_.app->settle();
    EXPECT_EQ(h_.puzzle().ui().picture->path(), "content/image/puzzle/img_" + std::to_string(n) + ".png");
    h_.app->tap(*h_.puzzle().ui().Back);
    EXPECT_EQ(h_.app->scene(), kSliderPuzzleScene);
    h_.app->step(1000.0 / 60);
    EXPECT_LT(h_.app->rt->scenes().currentView()->x(), 0) << "back slides in from the left";
    h_.app->settle();
    expectPreview(n);
  }
}

TEST_F(PuzzleChooserTest, ThePuzzleLastSteppedToIsShownNextVisitAndNextRun) {
  open();
  // Two steps from puzzle 1 lead to 3, which differs from the starting level and so cannot be
  // mistaken for a reset.
  h_.app->tap(*ui().slide_next);
  h_.app->tap(*ui().slide_next);
  h_.app->tap(*ui().controls.HomeButton);
  h_.app->settle();
  ASSERT_EQ(h_.app->scene(), kMenuScene);
  h_.app->tap(*dynamic_cast<menu::MenuScene&>(*h_.app->rt->scenes().current()).ui().puzzle_button);
  h_.app->settle();
  expectPreview(3);
  h_.app->rt->requestExit();
  // The first app is destroyed before the second is built. Assigning directly would run
  // make_unique first and have both alive on the same documents folder.
  h_.app.reset();
  h_.app = std::make_unique<app::testing::AppHarness>(h_.docs_.str(), puzzle::testing::kWide);
  open();
  expectPreview(3);
}

}  // namespace
}  // namespace app::sliderpuzzle
