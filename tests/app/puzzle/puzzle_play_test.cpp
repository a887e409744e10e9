/*
 * Plays the puzzle scene through simulated touches on a headless app and checks pieces, tray,
 * sounds and scene changes. A press on a tray slot makes a piece, moves carry it, and lifting the
 * finger over it judges it against its own outline and starts the right or the wrong sound. When a
 * right sound ends or is cut, the placed pieces are counted, and at twelve the finish sound
 * starts. Time is virtual, so tests step the clock before they look at a channel. The visit tests
 * build their own harness because they control what happens before and between visits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/globals.h"
#include "tests/app/puzzle/puzzle_harness.h"

namespace app::puzzle {
namespace {

using plat::Phase;
using testing::centreOf;
using testing::PuzzleHarness;

// About 16.7 ms, one frame at 60 per second. Stepping it once is enough for a sound started or cut
// by a touch to show in the audio state.
constexpr double kFrame = 1000.0 / 60;

class PuzzlePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.start();
    h_.openPuzzle();
  }
  // Slot ids in the order of the tray's children, read from the live tray because the order
  // changes from visit to visit. Taking a piece leaves its slot among the children, so the list
  // keeps its length and order after drops. A child that is not a Slot makes the reference cast
  // throw std::bad_cast.
  std::vector<int> trayOrder() {
    std::vector<int> ids;
    const plat::Group& tray = *h_.ui().puzzleTile;
    for (std::size_t k = 0; k < tray.numChildren(); ++k) ids.push_back(dynamic_cast<const Slot&>(tray.child(k)).id);
    return ids;
  }
  bool playing(int channel) { return h_.app->audio().isPlaying(channel); }
  // Drops the pieces of the first `count` slots on their places, each right sound left to end.
  void solveFirst(int count) {
    const std::vector<int> order = trayOrder();
    for (int k = 0; k < count; ++k) {
      h_.takeAndDrop(order[k], h_.target(order[k]));
      // 1100 ms outlasts the right sound, which the first test finds over 1017 ms after a drop. A
      // shorter step would let the next drop cut it, and a cut reaches the finish check by another
      // way than a natural end.
      h_.app->step(1100);
    }
  }
  PuzzleHarness h_;
};

TEST_F(PuzzlePlayTest, AFullSolveByTouchEndsWithTheFinishSoundAfterTheLastRightSound) {
  solveFirst(11);
  EXPECT_EQ(h_.puzzle().placedCount(), 11);
  EXPECT_FALSE(playing(kFinishChannel)) << "the eleventh right drop plays only the right sound";
  // Emptied slots stay in the tray, so the last entry is the one slot whose piece has not been
  // used.
  const int last = trayOrder().back();
  h_.takeAndDrop(last, h_.target(last));
  h_.app->step(kFrame);
  EXPECT_TRUE(playing(kRightChannel));
  EXPECT_FALSE(playing(kFinishChannel));
  EXPECT_FALSE(playing(kWrongChannel));
  // With the frame before it, 1016.7 ms have passed since the drop: the right sound is over, and
  // its end has set off the finish sound.
  h_.app->step(1000);
  EXPECT_FALSE(playing(kRightChannel));
  EXPECT_TRUE(playing(kFinishChannel));
  EXPECT_EQ(h_.puzzle().placedCount(), 12);
  for (int i = 1; i <= kPieces; ++i) {
    SCOPED_TRACE(i);
    Piece* p = h_.taken(i);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isPlaced);
    // A placed piece turns transparent together with its outline, so what is seen at its place is
    // the picture beneath.
    EXPECT_EQ(p->alpha(), 0);
    EXPECT_EQ(h_.outline(i).alpha(), 0) << "the picture shows under every place";
    EXPECT_NEAR(centreOf(*p).x, h_.target(i).x, 1e-3);
    EXPECT_NEAR(centreOf(*p).y, h_.target(i).y, 1e-3);
  }
  h_.app->step(3000);
  EXPECT_EQ(h_.app->scene(), kPuzzleScene) << "solving changes nothing else";
}

TEST_F(PuzzlePlayTest, TheTwelfthCuttingTheEleventhsSoundStartsTheFinishAtOnceAndLeavesItPlaying) {
  solveFirst(10);
  const std::vector<int> order = trayOrder();
  h_.takeAndDrop(order[10], h_.target(order[10]));
  // After 300 ms the eleventh's sound is still running, so the next drop cuts it instead of
  // finding the channel free.
  h_.app->step(300);
  EXPECT_NEAR(h_.app->audio().positionMs(kRightChannel), 300, 20);
  h_.takeAndDrop(order[11], h_.target(order[11]));
  h_.app->step(kFrame);
  EXPECT_TRUE(playing(kFinishChannel)) << "the cut sound's check already finds twelve placed";
  EXPECT_TRUE(playing(kRightChannel));
  EXPECT_LT(h_.app->audio().positionMs(kRightChannel), 100) << "the twelfth's own sound starts afresh";
  // The finish sound is now about 1217 ms in. Had the end of the twelfth's own sound, roughly 1000
  // ms after the drop, started it again, it would stand near 200 ms, far below the 1100 asked for.
  h_.app->step(1200);
  EXPECT_FALSE(playing(kRightChannel));
  ASSERT_TRUE(playing(kFinishChannel));
  EXPECT_GT(h_.app->audio().positionMs(kFinishChannel), 1100) << "the twelfth's end does not restart it";
}

TEST_F(PuzzlePlayTest, RightSoundsCutEachOtherWrongSoundsToo_TheTwoKindsOverlap) {
  const std::vector<int> order = trayOrder();
  h_.takeAndDrop(order[0], h_.target(order[0]));
  h_.app->step(400);
  const plat::Point off = {h_.target(order[1]).x, h_.target(order[1]).y - 200};  // above the board
  h_.takeAndDrop(order[1], off);
  // 400 ms before the wrong drop and 200 after it make 600: the right sound ran on while the wrong
  // one started, because the two kinds play on separate channels.
  h_.app->step(200);
  EXPECT_TRUE(playing(kRightChannel));
  EXPECT_NEAR(h_.app->audio().positionMs(kRightChannel), 600, 20);
  EXPECT_TRUE(playing(kWrongChannel));
  // Ten units lower is still clear of the outline, so letting go judges the piece wrong a second
  // time and the wrong sound begins again from its start.
  h_.moveAgain(*h_.taken(order[1]), {off.x, off.y + 10});
  h_.app->step(kFrame);
  EXPECT_LT(h_.app->audio().positionMs(kWrongChannel), 30) << "a wrong sound cuts the one before";
  h_.takeAndDrop(order[2], h_.target(order[2]));
  h_.app->step(kFrame);
  EXPECT_LT(h_.app->audio().positionMs(kRightChannel), 30) << "a right sound cuts the one before";
  EXPECT_TRUE(playing(kWrongChannel));
}

TEST_F(PuzzlePlayTest, ADropIsRightOnlyWhenThePieceOverlapsItsOwnOutline) {
  const std::vector<int> order = trayOrder();
  struct Case {
    const char* what;
    // A positive nudge moves the piece further from the target and opens a gap; a negative one
    // moves it back and leaves a sliver of overlap.
    float dxWidths, dyHeights, nudge;  // offset from the target in piece sizes, plus units
    bool right;
  };
  // Each case uses the next slot's piece.
  const Case cases[] = {
      {"a width across, less a hair", 1, 0, -0.05f, true},
      {"a width across, and a bit", 1, 0, 0.5f, false},
      {"a height up, less a hair", 0, -1, -0.05f, true},
      {"a height down, and a bit", 0, 1, 0.5f, false},
      {"near a corner, inside both", 1, 1, -0.5f, true},
      {"across the row but a height below", 0.5f, 1, 0.5f, false},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = order[k++];
    const PieceSpec& spec = piece(id);
    const plat::Point t = h_.target(id);
    // The signs point the nudge away from the target along each axis in use, and an axis with no
    // offset gets none. For "a height up, less a hair", dyHeights is -1 and nudge -0.05, so sy is
    // -1 and the piece lands at t.y - height + 0.05, still overlapping by 0.05 if piece and
    // outline are the same size.
    const float sx = c.dxWidths > 0 ? 1.0f : c.dxWidths < 0 ? -1.0f : 0.0f;
    const float sy = c.dyHeights > 0 ? 1.0f : c.dyHeights < 0 ? -1.0f : 0.0f;
    const plat::Point at{t.x + c.dxWidths * spec.width + sx * c.nudge, t.y + c.dyHeights * spec.height + sy * c.nudge};
    // The cases share one puzzle and the right ones add up, so the count is compared with the one
    // just before the drop.
    const int placedBefore = h_.puzzle().placedCount();
    h_.takeAndDrop(id, at);
    h_.app->step(kFrame);
    Piece& p = *h_.taken(id);
    EXPECT_EQ(p.isPlaced, c.right);
    EXPECT_EQ(h_.puzzle().placedCount(), placedBefore + (c.right ? 1 : 0));
    EXPECT_EQ(h_.outline(id).alpha(), c.right ? 0 : 1);
    EXPECT_EQ(playing(kRightChannel), c.right);
    EXPECT_EQ(playing(kWrongChannel), !c.right);
    const plat::Point now = centreOf(p);
    EXPECT_NEAR(now.x, c.right ? t.x : at.x, 1e-3) << "right snaps to the place, wrong stays where let go";
    EXPECT_NEAR(now.y, c.right ? t.y : at.y, 1e-3);
    // Lets the sound just started run out. A right sound does not cut a wrong one, so without this
    // wait the next case could find both channels playing.
    h_.app->step(1100);
  }
}

TEST_F(PuzzlePlayTest, APieceLetGoOnAnotherPiecesPlaceIsWrongAndStaysThere) {
  // A drop is tested against the piece's own outline alone. Places 1 and 12 lie far enough apart
  // that piece 1 on place 12 does not touch outline 1, so the drop counts as wrong.
  h_.takeAndDrop(1, h_.target(12));
  h_.app->step(kFrame);
  Piece& p = *h_.taken(1);
  EXPECT_FALSE(p.isPlaced);
  EXPECT_TRUE(playing(kWrongChannel));
  EXPECT_FALSE(playing(kRightChannel));
  EXPECT_EQ(h_.outline(12).alpha(), 1);
  EXPECT_EQ(h_.outline(1).alpha(), 1);
  EXPECT_NEAR(centreOf(p).x, h_.target(12).x, 1e-3);
  EXPECT_EQ(h_.puzzle().placedCount(), 0);
  // The piece can be dragged again; piece 12 still comes from its slot and fits under it.
  h_.moveAgain(p, h_.target(1));
  // No frame is stepped first: the piece is judged while the touch's end is handled, and only the
  // sounds need the clock.
  EXPECT_TRUE(p.isPlaced);
  h_.takeAndDrop(12, h_.target(12));
  EXPECT_TRUE(h_.taken(12)->isPlaced);
  EXPECT_EQ(h_.puzzle().placedCount(), 2);
}

TEST_F(PuzzlePlayTest, EachSlotGivesItsPieceOnceAndOnlyThroughTheWindow) {
  const std::vector<int> order = trayOrder();
  // The sixth slot lies on the screen but outside the window: the mask keeps its touches out.
  const int hidden = order[5];
  // These two guard the setup. If the sixth slot were inside the window the press would rightly
  // take a piece, and if it were off the screen the press would prove nothing about the mask.
  ASSERT_GT(centreOf(h_.slot(hidden)).x, h_.windowRight());
  ASSERT_LT(centreOf(h_.slot(hidden)).x, 570);
  h_.touch(Phase::Began, centreOf(h_.slot(hidden)));
  h_.touch(Phase::Ended, centreOf(h_.slot(hidden)));
  EXPECT_EQ(h_.taken(hidden), nullptr);
  EXPECT_EQ(h_.puzzle().pieceLayer()->numChildren(), 0u);

  const int id = order[0];
  const plat::Point slotAt = centreOf(h_.slot(id));
  // The press alone makes the piece; no move or lift is needed.
  h_.touch(Phase::Began, slotAt);
  Piece* p = h_.taken(id);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->id, id);
  EXPECT_FALSE(p->isPlaced);
  EXPECT_EQ(p->parent(), h_.puzzle().pieceLayer());
  EXPECT_NEAR(centreOf(*p).x, slotAt.x, 1e-3) << "made under the finger";
  EXPECT_NEAR(centreOf(*p).y, slotAt.y, 1e-3);
  EXPECT_EQ(h_.slot(id).tile->alpha(), 0) << "the empty pad stays";
  h_.touch(Phase::Ended, slotAt);  // lifted over the piece: judged, and wrong here
  h_.app->step(kFrame);
  EXPECT_TRUE(playing(kWrongChannel));

  // Pressed again with its piece lying on the board, then again with the piece placed: nothing.
  h_.moveAgain(*p, {slotAt.x, slotAt.y - 100});
  // The first round ends by dropping the piece on its place, which sets up the second. The pointer
  // and the count of one child show that no second piece was made in either.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "piece on the board" : "piece placed");
    h_.touch(Phase::Began, slotAt);
    h_.touch(Phase::Ended, slotAt);
    EXPECT_EQ(h_.taken(id), p);
    EXPECT_EQ(h_.puzzle().pieceLayer()->numChildren(), 1u);
    EXPECT_EQ(h_.slot(id).tile->alpha(), 0);
    h_.moveAgain(*p, h_.target(id));
    ASSERT_TRUE(p->isPlaced);
  }

  // Only a press begun on a slot takes a piece: a finger that slides onto one takes nothing.
  const int next = order[1];
  const plat::Point onBar{centreOf(h_.slot(next)).x, 262};  // just above the bar
  // The press begins outside the tray, so when the slide reaches the slot there is no press for it
  // to act on.
  h_.touch(Phase::Began, onBar);
  h_.slide(onBar, centreOf(h_.slot(next)));
  h_.touch(Phase::Ended, centreOf(h_.slot(next)));
  EXPECT_EQ(h_.taken(next), nullptr);
}

TEST_F(PuzzlePlayTest, AFingerThatOutrunsThePieceJustTakenLeavesItBehind) {
  const int id = trayOrder()[0];
  const plat::Point start = centreOf(h_.slot(id));
  // The press belongs to the slot, not to the piece it makes, so the piece is not captured and
  // follows only moves that land on it.
  h_.touch(Phase::Began, start);
  Piece& p = *h_.taken(id);
  h_.touch(Phase::Moved, start.x + 3, start.y - 5);  // still over the piece: it follows
  EXPECT_NEAR(centreOf(p).x, start.x + 3, 1e-3);
  h_.touch(Phase::Moved, start.x + 3, start.y - 150);  // off the piece in one move: not captured
  h_.touch(Phase::Moved, h_.target(id));
  h_.touch(Phase::Ended, h_.target(id));
  h_.app->step(kFrame);
  // The piece rests at the last move it received, 3 right and 5 up from the slot's centre,
  // although the finger went on to the right place and was lifted there.
  EXPECT_NEAR(centreOf(p).x, start.x + 3, 1e-3);
  EXPECT_NEAR(centreOf(p).y, start.y - 5, 1e-3);
  EXPECT_FALSE(playing(kRightChannel)) << "lifting the finger elsewhere judges nothing";
  EXPECT_FALSE(playing(kWrongChannel));
  EXPECT_FALSE(p.isPlaced);
  EXPECT_EQ(p.alpha(), 1);

  // Grabbed again it is captured: it follows jumps far off its box, and lands on its place.
  h_.touch(Phase::Began, centreOf(p));
  h_.touch(Phase::Moved, 40, 40);
  EXPECT_NEAR(centreOf(p).x, 40, 1e-3);
  h_.touch(Phase::Moved, h_.target(id));
  h_.touch(Phase::Ended, h_.target(id));
  EXPECT_TRUE(p.isPlaced);
  EXPECT_EQ(h_.puzzle().placedCount(), 1);
}

TEST_F(PuzzlePlayTest, AGrabbedPieceRisesAboveTheOthers) {
  const std::vector<int> order = trayOrder();
  const plat::Point spot{70, 180};  // off the board: no place near
  h_.takeAndDrop(order[0], spot);
  // Thirty units to the right makes the two pieces overlap, with the later one in front.
  h_.takeAndDrop(order[1], {spot.x + 30, spot.y});
  Piece& lower = *h_.taken(order[0]);
  Piece& upper = *h_.taken(order[1]);
  plat::Group& layer = *h_.puzzle().pieceLayer();
  // A higher index in the layer means drawn later, so nearer the front.
  ASSERT_LT(layer.indexOf(lower), layer.indexOf(upper));
  const plat::Point onlyLower{lower.contentBounds().xMin + 2, spot.y};
  // The grab point must miss the upper piece or that one would take the touch. It lies 2 units
  // inside the lower piece's left edge, and the upper centre is 30 further right, so this holds
  // while the upper piece is less than 56 units wider. Widths vary with the slot order, hence the
  // check.
  ASSERT_LT(onlyLower.x, upper.contentBounds().xMin);
  h_.touch(Phase::Began, onlyLower);
  // The rise happens on the press, before any move.
  EXPECT_GT(layer.indexOf(lower), layer.indexOf(upper));
  h_.touch(Phase::Moved, spot.x + 30, spot.y);  // now over the other piece: it stays on top and follows
  EXPECT_NEAR(centreOf(lower).x, spot.x + 30, 1e-3);
  h_.touch(Phase::Ended, spot.x + 30, spot.y);
  EXPECT_NEAR(centreOf(upper).x, spot.x + 30, 1e-3) << "the other piece did not move";
}

TEST_F(PuzzlePlayTest, TheArrowsScrollTheTrayInStepsBetweenItsLimitsBehindAStillWindow) {
  const plat::Group& tray = *h_.ui().puzzleTile;
  // The mask's x is relative to the tray, so the sum is where the window stands on the screen. A
  // scroll that moves the tray left has to move the mask right by the same amount.
  const float window = tray.x() + tray.mask()->x;
  h_.app->tap(*h_.ui().prev);
  h_.app->step(700);
  EXPECT_NEAR(tray.x(), 211.575f, 1e-3) << "prev at the first position does nothing";
  EXPECT_TRUE(h_.puzzle().scrollReady());

  // One scroll, followed frame by frame: exponential in-out over 0.6 s, the window kept still.
  h_.app->tap(*h_.ui().next);
  EXPECT_FALSE(h_.puzzle().scrollReady());
  h_.app->tap(*h_.ui().next);  // during the scroll: nothing
  // 36 frames of 16.67 ms make the 600 ms of the scroll.
  for (int frame = 1; frame <= 36; ++frame) {
    h_.app->step(kFrame);
    EXPECT_NEAR(tray.x() + tray.mask()->x, window, 1e-3) << "frame " << frame;
    if (frame == 9) {
      // Exponential in-out in its first half is 2^(10(2t - 1)) / 2. At t = 9/36 = 0.25 that is
      // 2^-5 / 2 = 1/64, so the tray has moved about 2.3 of its 150 units.
      EXPECT_NEAR(tray.x(), 211.575f - 150.0f / 64, 0.2) << "a quarter in: 1/64 of the way";
    }
    if (frame == 18) {
      EXPECT_NEAR(tray.x(), 211.575f - 75, 0.2) << "halfway in time, halfway in place";
    }
  }
  // One more frame leaves room for the scroll to finish and report itself ready. The tray then
  // stands one step on, 211.575 - 150 = 61.575.
  h_.app->step(kFrame);
  EXPECT_NEAR(tray.x(), 61.575f, 1e-3) << "a tap during the scroll added nothing";
  EXPECT_TRUE(h_.puzzle().scrollReady());

  // One step is already done, so four more reach the far limit, 211.575 - 5 * 150 = -538.425. The
  // repeated last value is a tap that must not go past it. Each 700 ms wait outlasts the 600 ms
  // scroll, since taps during one are ignored.
  const float forward[] = {-88.425f, -238.425f, -388.425f, -538.425f, -538.425f};
  for (float expected : forward) {
    h_.app->tap(*h_.ui().next);
    h_.app->step(700);
    EXPECT_NEAR(tray.x(), expected, 1e-3);
    EXPECT_NEAR(tray.x() + tray.mask()->x, window, 1e-3);
  }
  // Five steps lead back to the start, and the sixth tap finds the near limit.
  const float back[] = {-388.425f, -238.425f, -88.425f, 61.575f, 211.575f, 211.575f};
  for (float expected : back) {
    h_.app->tap(*h_.ui().prev);
    h_.app->step(700);
    EXPECT_NEAR(tray.x(), expected, 1e-3);
  }
  // At the far end the last slot shows in the window and gives its piece.
  for (int i = 0; i < 5; ++i) {
    h_.app->tap(*h_.ui().next);
    h_.app->step(700);
  }
  const int last = trayOrder().back();
  EXPECT_LT(centreOf(h_.slot(last)).x, h_.windowRight());
  h_.touch(Phase::Began, centreOf(h_.slot(last)));
  EXPECT_NE(h_.taken(last), nullptr);
}

// The menu scene as the app registers it, telling when its object goes.
class WatchedMenu : public menu::MenuScene {
 public:
  // The flag is borrowed and written from the destructor, so it has to outlive the scene object.
  explicit WatchedMenu(bool* gone) : gone_(gone) {}
  ~WatchedMenu() override { *gone_ = true; }

 private:
  bool* gone_;
};

TEST(PuzzleVisitTest, EnteringDropsEveryOtherSceneAndLeavingStartsAfreshNextTime) {
  PuzzleHarness h;
  bool menuGone = false;
  // Registered before the start, so that the menu the app opens first is the watched one.
  h.app->registerScreen(kMenuScene, [&menuGone] { return std::make_unique<WatchedMenu>(&menuGone); });
  h.start();
  h.openPuzzle();
  EXPECT_TRUE(menuGone) << "the menu's scene object went with its view";
  EXPECT_EQ(h.app->rt->stage().numChildren(), 1u) << "only the puzzle's view is left";

  std::vector<int> firstOrder;
  for (Slot* s : h.ui().tile) firstOrder.push_back(static_cast<int>(s->x()));
  const int id = h.ui().tile[0]->id;
  h.takeAndDrop(id, h.target(id));
  // 200 ms leaves the right sound running, and the tap on next starts a scroll, so the visit is
  // left with both unfinished.
  h.app->step(200);
  h.app->tap(*h.ui().next);
  ASSERT_EQ(h.puzzle().placedCount(), 1);

  h.app->tap(*h.ui().Back);  // mid-scroll and mid-sound
  EXPECT_EQ(h.app->scene(), sliderpuzzle::kSliderPuzzleScene);
  EXPECT_FALSE(h.app->audio().isPlaying(kRightChannel));
  h.app->settle();
  // Long enough for the roughly one second sound and the 0.6 s scroll of the visit just left to
  // have run out. Anything they still had pending would get its chance to act before the next
  // visit is checked.
  h.app->step(2000);
  h.openPuzzle();
  EXPECT_EQ(h.puzzle().placedCount(), 0);
  EXPECT_TRUE(h.puzzle().scrollReady());
  EXPECT_EQ(h.puzzle().pieceLayer()->numChildren(), 0u);
  EXPECT_NEAR(h.ui().puzzleTile->x(), 211.575f, 1e-3);
  std::vector<int> secondOrder;
  for (int i = 1; i <= kPieces; ++i) {
    EXPECT_EQ(h.slot(i)._child, nullptr);
    EXPECT_EQ(h.slot(i).tile->alpha(), 1);
    EXPECT_EQ(h.outline(i).alpha(), 1);
    secondOrder.push_back(static_cast<int>(h.slot(i).x()));
  }
  EXPECT_NE(firstOrder, secondOrder) << "a new slot order on every visit";
  h.takeAndDrop(id, h.target(id));
  EXPECT_EQ(h.puzzle().placedCount(), 1);
}

TEST(PuzzleVisitTest, EachOfTheFivePuzzlesCanBeSolvedByDragging) {
  PuzzleHarness h;
  h.start();
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    h.openPuzzle();
    ASSERT_EQ(h.ui().picture->path(), "content/image/puzzle/img_" + std::to_string(n) + ".png");
    for (std::size_t k = 0; k < kPieces; ++k) {
      const int id = dynamic_cast<Slot&>(h.ui().puzzleTile->child(k)).id;
      // The test does not wait between drops, so right sounds may cut one another; the placing
      // does not depend on them.
      h.takeAndDrop(id, h.target(id));
      ASSERT_TRUE(h.taken(id)->isPlaced) << "piece " << id;
      EXPECT_EQ(h.taken(id)->path(), pieceImage(n, id));
    }
    // Whether the twelfth's sound ended or cut the one before, the finish sound has started by
    // now, and it lasts longer than this step.
    h.app->step(1000);
    EXPECT_TRUE(h.app->audio().isPlaying(kFinishChannel));
    h.app->tap(*h.ui().Back);
    h.app->settle();
    // The chooser comes back showing puzzle n, so one step leads to n + 1. After the fifth there
    // is none to step to.
    if (n < 5) h.app->tap(*h.chooser().ui().slide_next);
  }
}

TEST(PuzzleVisitTest, LeavingRightAfterTheLastDropSilencesAllThreeChannels) {
  PuzzleHarness h;
  h.start();
  h.openPuzzle();
  std::vector<int> order;
  for (std::size_t k = 0; k < kPieces; ++k) order.push_back(dynamic_cast<Slot&>(h.ui().puzzleTile->child(k)).id);
  for (int k = 0; k < kPieces; ++k) {
    h.takeAndDrop(order[k], h.target(order[k]));
    // After the twelfth drop just one frame passes, which keeps its right sound playing and the
    // finish sound still to come when the scene is left.
    h.app->step(k < 11 ? 1000 : kFrame);
  }
  ASSERT_EQ(h.puzzle().placedCount(), 12);
  ASSERT_TRUE(h.app->audio().isPlaying(kRightChannel));
  h.app->tap(*h.ui().controls.HomeButton);
  EXPECT_EQ(h.app->scene(), kMenuScene);
  // 200 frames are about 3.3 s, well past the moment when the right sound would have ended and
  // started the finish. Checking at every frame also catches a sound that plays only briefly.
  for (int frame = 0; frame < 200; ++frame) {
    for (int channel : {kFinishChannel, kRightChannel, kWrongChannel})
      ASSERT_FALSE(h.app->audio().isPlaying(channel)) << "channel " << channel << " at frame " << frame;
    h.app->step(kFrame);
  }
}

}  // namespace
}  // namespace app::puzzle
