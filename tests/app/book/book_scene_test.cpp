/*
 * Drives the book screen with taps, swipes and a virtual clock, and checks what shows, what sounds
 * and what is saved. BookHarness stores a bookmark, opens the book as the menu does and hands out
 * the scene, its controls and the open page. Most cases follow a reading through two things that
 * must agree: the narration channel and pageStash, which holds the highlights still to come. A
 * page's reading starts 500 ms after the page opens, so a test either steps past that wait or acts
 * within it. The last fixture builds its own runtime over linked content that lacks one narration.
 */
#include "app/book/book_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/config.h"
#include "app/shell/globals.h"
#include "app/shell/scene_registry.h"
#include "app/shell/startup.h"
#include "platform/media/video/video_player.h"
#include "tests/app/book/book_harness.h"

namespace app::book {
namespace {

using testing::BookHarness;
using testing::kFrame;

// Pause shown (waiting, reading, finished) or Play shown (paused, stopped).
bool showsPause(BookHarness& b) { return b.ui().Pause->alpha() == 1 && b.ui().Play->alpha() == 0; }
// Both faces are tested, so a control that shows both at once, or is half faded, satisfies neither
// helper.
bool showsPlay(BookHarness& b) { return b.ui().Play->alpha() == 1 && b.ui().Pause->alpha() == 0; }

// The browser build fetches a screen's folders before it opens: a page whose narration the row
// leaves out would be read in silence there.
TEST(BookScene, OpensTheBookmarkedPageAndStartsNarrationWithHighlighting500msAfterCreation) {
  // The 7 is written to the settings file before the app starts. createdAt() is read just before
  // the scene change, so the times below count from the book's creation and not from the end of
  // its slide.
  BookHarness b(7);
  EXPECT_EQ(b.book().currentPage(), 7);
  EXPECT_EQ(b.page().number, 7);
  EXPECT_TRUE(showsPause(b));
  EXPECT_EQ(b.ui().BookmarkTag->alpha(), 0);
  EXPECT_EQ(b.ui().BookmarkTag->y(), b.ui().tagY1);

  b.stepUntil(b.createdAt() + 490);
  EXPECT_FALSE(b.narrating());
  EXPECT_TRUE(b.pageStash().empty());
  // The extra frame lets a start due at 500 ms be carried out: the check falls at about 517 ms.
  b.stepUntil(b.createdAt() + 500 + kFrame);
  EXPECT_TRUE(b.narrating());
  // Four entries for each word is the full schedule; the count holds only at the very start,
  // before the first entries run out and leave the stash.
  EXPECT_EQ(b.pageStash().size(), 4 * wordTable(7).size());
  EXPECT_FALSE(b.book().isStopped());
}

TEST(BookScene, AWordIsLitAtItsStartInTheNarration) {
  BookHarness b(3);
  const std::optional<double> began = b.stepUntilNarrating();
  ASSERT_TRUE(began);
  const auto table = wordTable(3);
  const std::size_t i = table.size() / 2;
  // The start was noticed by stepping whole frames, so began may be up to a frame late. That is
  // why the position below is allowed a frame and 1 ms of difference.
  b.stepUntil(*began + table[i].start);
  const double heard = b.audio().positionMs(kNarrationChannel);
  EXPECT_NEAR(heard, table[i].start, kFrame + 1);
  // Lighting a word swaps two texts: the active one becomes visible and the plain one transparent,
  // so they are not drawn over each other.
  EXPECT_EQ(b.page().b_TextBlock->text[i]->activeText->alpha(), 1);
  EXPECT_EQ(b.page().b_TextBlock->text[i]->alpha(), 0);
}

// One app per case: each case runs in a process of its own.
class StoredBookmarkTest : public ::testing::TestWithParam<double> {};

TEST_P(StoredBookmarkTest, OutsideTheStoryOpensPageOne) {
  BookHarness b(GetParam());
  EXPECT_EQ(b.book().currentPage(), 1);
  EXPECT_EQ(b.page().number, 1);
}

// 0 and kPageCount + 1 are the nearest values outside the story, -3 and 99 lie further out. The
// harness trims trailing zeros and a bare point, so 0.0 reaches the settings file as 0.
INSTANTIATE_TEST_SUITE_P(BookScene, StoredBookmarkTest, ::testing::Values(0.0, kPageCount + 1.0, -3.0, 99.0));

TEST(BookScene, PauseThenPlayContinuesNarrationAndHighlighting) {
  BookHarness b(5);
  ASSERT_TRUE(b.stepUntilNarrating());
  b.step(1000);
  b.tap(*b.ui().playpause);
  EXPECT_TRUE(showsPlay(b));
  EXPECT_TRUE(b.audio().isPaused(kNarrationChannel));
  EXPECT_TRUE(b.highlightsPaused());
  // The position and the count at the pause are the baseline for both halves of the test: neither
  // may change during the pause, and both must move on from here after it.
  const double heard = b.audio().positionMs(kNarrationChannel);
  const std::size_t left = b.pageStash().size();

  b.step(2000);
  EXPECT_EQ(b.audio().positionMs(kNarrationChannel), heard);
  EXPECT_EQ(b.pageStash().size(), left);

  b.tap(*b.ui().playpause);
  EXPECT_TRUE(showsPause(b));
  EXPECT_TRUE(b.narrating());
  EXPECT_FALSE(b.book().isStopped());
  // Had the sound run on silently during the pause, it would now stand near heard + 2500 instead
  // of heard + 500.
  b.step(500);
  EXPECT_NEAR(b.audio().positionMs(kNarrationChannel), heard + 500, 2 * kFrame);
  EXPECT_LT(b.pageStash().size(), left);
}

TEST(BookScene, StopThenPlayReadsThePageFromItsBeginning) {
  BookHarness b(1);
  ASSERT_TRUE(b.stepUntilNarrating());
  b.step(30000);  // well into group 2 of page 1
  ASSERT_TRUE(b.page().b_TextBlock->groups[1]->isVisible());

  // Unlike a pause, which freezes the remaining highlights, Stop throws them away and turns the
  // text back to its first group. Play must therefore schedule every word again.
  b.tap(*b.ui().Stop);
  EXPECT_TRUE(showsPlay(b));
  EXPECT_TRUE(b.book().isStopped());
  EXPECT_FALSE(b.audio().isPlaying(kNarrationChannel));
  EXPECT_TRUE(b.pageStash().empty());
  EXPECT_TRUE(b.page().b_TextBlock->groups[0]->isVisible());
  EXPECT_FALSE(b.page().b_TextBlock->groups[1]->isVisible());

  b.tap(*b.ui().Stop);  // stopped already: nothing
  EXPECT_TRUE(b.book().isStopped());

  b.tap(*b.ui().playpause);
  EXPECT_TRUE(showsPause(b));
  EXPECT_TRUE(b.narrating());
  // No time has passed since the tap, so a position under one frame means a new start and not a
  // resumed one.
  EXPECT_LT(b.audio().positionMs(kNarrationChannel), kFrame);
  EXPECT_EQ(b.pageStash().size(), 4 * wordTable(1).size());
}

TEST(BookScene, AfterTheNarrationEndsPauseAndPlayChangeNothingAndStopThenPlayReadsAgain) {
  BookHarness b(10);
  ASSERT_TRUE(b.stepUntilNarrating());
  const double length = b.audio().durationMs(b.book().pageSound());
  ASSERT_GT(length, 0);
  // The last highlight may outlast the sound or end before it, so the step covers the longer of
  // the two and half a second more.
  b.step(std::max(length, wordTable(10).back().out) + 500);
  EXPECT_FALSE(b.audio().isPlaying(kNarrationChannel));
  EXPECT_TRUE(b.pageStash().empty());
  EXPECT_TRUE(showsPause(b));
  EXPECT_EQ(b.page().number, 10);

  // The control still changes its face after the end, but there is nothing left to resume, so Play
  // stays silent.
  b.tap(*b.ui().playpause);
  EXPECT_TRUE(showsPlay(b));
  b.tap(*b.ui().playpause);
  EXPECT_TRUE(showsPause(b));
  b.step(200);
  EXPECT_FALSE(b.audio().isPlaying(kNarrationChannel));

  // Stop is what makes the next Play start afresh; as the taps above show, Play alone does not
  // repeat a finished reading.
  b.tap(*b.ui().Stop);
  b.tap(*b.ui().playpause);
  EXPECT_TRUE(b.narrating());
  EXPECT_FALSE(b.pageStash().empty());
}

TEST(BookScene, BookmarkIsWrittenAtOnceAndTheTagFollowsIt) {
  BookHarness b(5);
  b.tap(*b.ui().Bookmark);
  EXPECT_EQ(b.savedBookmark(), 5);  // before any frame has passed
  EXPECT_EQ(b.Appdb().bookMark(), 5);
  b.step(500 + kFrame);
  EXPECT_FLOAT_EQ(b.ui().BookmarkTag->y(), b.ui().tagY2);
  EXPECT_FLOAT_EQ(b.ui().BookmarkTag->alpha(), 1);

  b.swipeLeft();
  // The mark is on page 5, so page 6 must open with the tag already put away, without waiting for
  // an animation.
  EXPECT_EQ(b.book().currentPage(), 6);
  EXPECT_EQ(b.ui().BookmarkTag->alpha(), 0);
  EXPECT_EQ(b.ui().BookmarkTag->y(), b.ui().tagY1);

  b.tap(*b.ui().Bookmark);
  EXPECT_EQ(b.savedBookmark(), 6);
  b.step(200);
  b.tap(*b.ui().Bookmark);  // the tag is still moving: nothing
  EXPECT_EQ(b.savedBookmark(), 6);
  // 200 ms and then 300 ms and a frame complete the tag's 500 ms movement, after which the button
  // answers again.
  b.step(300 + kFrame);
  b.tap(*b.ui().Bookmark);
  // Tapping the button on the marked page takes the mark away, which is stored as page 1.
  EXPECT_EQ(b.savedBookmark(), 1);
  b.step(500 + kFrame);
  EXPECT_FLOAT_EQ(b.ui().BookmarkTag->y(), b.ui().tagY1);
  EXPECT_FLOAT_EQ(b.ui().BookmarkTag->alpha(), 0);
}

// One finger's path in content units, the page it starts on and the page expected to be open
// afterwards.
struct SwipeCase {
  int page;
  float fromX, toX, fromY, toY;
  int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SwipeCase; without it a failing case would be printed as raw bytes.
void PrintTo(const SwipeCase& c, std::ostream* os) {
  *os << "page " << c.page << " (" << c.fromX << "," << c.fromY << ")->(" << c.toX << "," << c.toY << ")";
}

class SwipeTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeTest, TurnsPagesOnlyPastOneHundredUnitsAndWithinTheStory) {
  const SwipeCase c = GetParam();
  BookHarness b(c.page);
  PageObject* before = b.book().page();
  b.swipe(c.fromX, c.toX, c.fromY, c.toY);
  EXPECT_EQ(b.book().currentPage(), c.expected);
  // An unchanged number would not reveal a page rebuilt in place, which would lose its reading, so
  // the object itself must be the same.
  if (c.expected == c.page) {
    EXPECT_EQ(b.book().page(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(BookScene, SwipeTest,
                         ::testing::Values(SwipeCase{5, 300, 200, 200, 200, 5},    // exactly 100 to the left
                                           SwipeCase{5, 300, 199, 200, 200, 6},    // 101 to the left
                                           SwipeCase{5, 200, 300, 200, 200, 5},    // exactly 100 to the right
                                           SwipeCase{5, 199, 300, 200, 200, 4},    // 101 to the right
                                           SwipeCase{5, 240, 240, 60, 300, 5},     // vertical movement is ignored
                                           SwipeCase{kPageCount, 400, 50, 200, 200, kPageCount},  // past the last page
                                           SwipeCase{1, 50, 400, 200, 200, 1}));   // before the first page

TEST(BookScene, ThreeFastSwipesStartOneReading500msAfterTheLast) {
  BookHarness b(2);
  b.swipeLeft();
  b.step(150);
  b.swipeLeft();
  b.step(150);
  b.swipeLeft();
  const double lastSwipe = b.now();
  EXPECT_EQ(b.book().currentPage(), 5);
  // Counted from the first swipe, the three fall at 0, 150 and 300 ms, so their starts would be
  // due at 500, 650 and 800. The loop watches from 300 until the last frame before 800 and so
  // catches either earlier start if it was not cancelled.
  while (b.now() + kFrame < lastSwipe + 500) {
    b.step(kFrame);
    ASSERT_FALSE(b.audio().isPlaying(kNarrationChannel)) << "a reading began at " << b.now() - lastSwipe;
    ASSERT_TRUE(b.pageStash().empty());
  }
  b.stepUntil(lastSwipe + 500 + kFrame);
  EXPECT_TRUE(b.narrating());
  EXPECT_LT(b.audio().positionMs(kNarrationChannel), 2 * kFrame);
  EXPECT_EQ(b.pageStash().size(), 4 * wordTable(5).size());
  EXPECT_EQ(b.page().number, 5);
}

TEST(BookScene, HidingTheTextKeepsTheReadingGoing) {
  BookHarness b(4);
  ASSERT_TRUE(b.stepUntilNarrating());
  b.tap(*b.ui().Up);
  EXPECT_EQ(b.page().b_TextBlock->alpha(), 0);
  EXPECT_EQ(b.page().Textpad->alpha(), 0);
  EXPECT_EQ(b.ui().Up->alpha(), 0);
  EXPECT_EQ(b.ui().Down->alpha(), 1);
  // The schedule must keep shrinking while the text is hidden, or the highlighting would lag
  // behind the voice when the text returns.
  const std::size_t left = b.pageStash().size();
  b.step(3000);
  EXPECT_LT(b.pageStash().size(), left);
  EXPECT_TRUE(b.narrating());

  b.tap(*b.ui().Up);  // transparent: nothing
  EXPECT_EQ(b.ui().Down->alpha(), 1);
  b.tap(*b.ui().Down);
  EXPECT_EQ(b.page().b_TextBlock->alpha(), 1);
  EXPECT_EQ(b.page().Textpad->alpha(), 1);
  EXPECT_EQ(b.ui().Up->alpha(), 1);
  EXPECT_EQ(b.ui().Down->alpha(), 0);
}

TEST(BookScene, TheClipPausesTheReadingAndItsEndResumesIt) {
  BookHarness b(8);
  ASSERT_TRUE(b.stepUntilNarrating());
  b.tap(*b.page().Video);
  EXPECT_TRUE(b.rt().video().isShowing());
  EXPECT_EQ(b.rt().video().url(), b.page().Video->link);
  EXPECT_TRUE(b.audio().isPaused(kNarrationChannel));
  EXPECT_TRUE(b.highlightsPaused());
  // The clip holds the reading without touching the control, unlike a tap on Pause, which turns it
  // to Play.
  EXPECT_TRUE(showsPause(b));

  b.rt().video().close();
  b.step(kFrame);
  EXPECT_TRUE(b.narrating());
  EXPECT_FALSE(b.highlightsPaused());

  // Paused before the clip: the clip's end still resumes, with Play left showing.
  b.tap(*b.ui().playpause);
  b.tap(*b.page().Video);
  b.rt().video().close();
  b.step(kFrame);
  EXPECT_TRUE(b.narrating());
  EXPECT_TRUE(showsPlay(b));
}

TEST(BookScene, HomeClearsTheReadingResumesTheMusicAndComingBackBuildsAfresh) {
  BookHarness b(9);
  ASSERT_TRUE(b.stepUntilNarrating());
  // The harness pauses the music as the menu does; checking it here gives meaning to the later
  // check that Home resumes it.
  ASSERT_TRUE(b.audio().isPaused(kMusicChannel));
  // Kept only to compare addresses; it must not be dereferenced once the book has been left.
  plat::Group* firstGroup = b.ui().group;
  b.tap(*b.ui().controls.HomeButton);
  EXPECT_TRUE(b.pageStash().empty());
  EXPECT_FALSE(b.audio().isPaused(kMusicChannel));
  EXPECT_FALSE(b.audio().isPlaying(kNarrationChannel));
  // 600 ms covers the slide to the menu. On the way back the same step also passes the 500 ms
  // wait, so the narration is expected to sound.
  b.step(600);
  EXPECT_EQ(b.scene(), "content.page.menu");

  ASSERT_TRUE(b.rt().scenes().gotoScene(kBookScene, plat::Effect::SlideLeft));
  b.step(600);
  EXPECT_EQ(b.scene(), kBookScene);
  EXPECT_EQ(b.book().currentPage(), 9);
  EXPECT_NE(b.ui().group, firstGroup);
  EXPECT_TRUE(b.narrating());
}

TEST(BookScene, TheBackKeyDoesNothing) {
  BookHarness b(2);
  // Both halves of the key press are sent: neither may leave the book or end the run.
  b.rt().input().key({"back", true});
  b.rt().input().key({"back", false});
  b.step(100);
  EXPECT_EQ(b.scene(), kBookScene);
  EXPECT_FALSE(b.rt().ended());
}

TEST(BookScene, TheBarLowersThreeSecondsAfterEntryAndTheAirshipRaisesIt) {
  BookHarness b(1);
  const double entered = b.now();
  b.stepUntil(entered + 2900);
  EXPECT_EQ(b.ui().ControlGroup->y(), 0);
  // The bar starts down at 3000 ms and takes 200 ms, which leaves 100 ms to spare. It ends a
  // quarter of 89.8 units lower, at 22.45, with its icons faded out.
  b.stepUntil(entered + 3300);
  EXPECT_FLOAT_EQ(b.ui().ControlGroup->y(), 89.8f / 4);
  EXPECT_FLOAT_EQ(b.ui().IconGroup->alpha(), 0);
  b.tap(*b.ui().AirShip);
  b.step(200 + kFrame);
  EXPECT_FLOAT_EQ(b.ui().ControlGroup->y(), 0);
  EXPECT_FLOAT_EQ(b.ui().IconGroup->alpha(), 1);
}

TEST(BookScene, TheBarHideTimerLeavesABarTheChildHasLowered) {
  BookHarness b(1);
  b.tap(*b.ui().AirShip);
  b.step(1000);
  EXPECT_FLOAT_EQ(b.ui().ControlGroup->y(), 89.8f / 4);
  // This brings the clock to 3500 ms after entry. A timer that toggled the bar instead of lowering
  // it would have raised it by now.
  b.step(2500);  // past the bar-hide timer
  EXPECT_FLOAT_EQ(b.ui().ControlGroup->y(), 89.8f / 4);
  b.tap(*b.ui().AirShip);
  b.step(200 + kFrame);
  EXPECT_FLOAT_EQ(b.ui().ControlGroup->y(), 0);
}

TEST(BookScene, TheStripShowsOnNavigationAndAThumbnailOpensItsPage) {
  BookHarness b(1);
  b.tap(*b.ui().Navigation);
  b.step(200 + kFrame);
  ASSERT_FLOAT_EQ(b.ui().navSlider->y(), b.ui().navY2);
  // The airship covers the middle of the strip while the bar is raised: take a thumbnail beside it.
  b.tap(*b.ui().thumbs[1]);
  EXPECT_EQ(b.book().currentPage(), 2);
  b.step(200 + kFrame);
  EXPECT_FLOAT_EQ(b.ui().navSlider->y(), b.ui().navY1);
  ASSERT_TRUE(b.stepUntilNarrating());

  // The open page's own thumbnail starts it again from its beginning.
  b.step(2000);
  b.tap(*b.ui().Navigation);
  b.step(200 + kFrame);
  b.tap(*b.ui().thumbs[1]);
  EXPECT_EQ(b.book().currentPage(), 2);
  // The page is reopened at the tap, so the old reading falls silent at once and the new one waits
  // its own 500 ms.
  EXPECT_FALSE(b.audio().isPlaying(kNarrationChannel));
  const std::optional<double> again = b.stepUntilNarrating();
  ASSERT_TRUE(again);
  EXPECT_LT(b.audio().positionMs(kNarrationChannel), kFrame);

  // Any touch outside the strip puts it away; Navigation hides a shown strip.
  b.tap(*b.ui().Navigation);
  b.step(200 + kFrame);
  // A touch that begins and ends at one point turns no page, so only the strip reacts.
  b.swipe(240, 240, 150, 150);
  b.step(200 + kFrame);
  EXPECT_FLOAT_EQ(b.ui().navSlider->y(), b.ui().navY1);
  b.tap(*b.ui().Navigation);
  b.step(200 + kFrame);
  // This tap also lies outside the strip. It must not put the strip away as an outside touch and
  // then bring it back as a tap on Navigation.
  b.tap(*b.ui().Navigation);
  b.step(200 + kFrame);
  EXPECT_FLOAT_EQ(b.ui().navSlider->y(), b.ui().navY1);
}

}  // namespace
}  // namespace app::book

namespace app::book {
namespace {

// The app over a copy of the content folder (links to it) in which one page's narration is missing.
class MissingNarration : public ::testing::Test {
 protected:
  // Sets up the run by hand, because BookHarness offers no way to choose the content folder. The
  // links and the settings file must exist before the runtime opens and the app starts.
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path real(PEBBLE_TEST_CONTENT_DIR), copy(docs_.file("content"));
    // The audio folder is a real one, filled link by link below, so that page4.mp3 can be left out
    // without touching the shared content. Everything else is linked whole.
    fs::create_directories(copy / "audio");
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "audio") fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "audio"))
      if (entry.path().filename() != "page4.mp3") fs::create_symlink(entry.path(), copy / "audio" / entry.path().filename());
    // The bookmark opens the book straight on page 4, the one without narration.
    docs_.write(kSettingsFile, R"({"Appdb":{"volume":1,"bookMark":4,"colorlevel":1,"puzzlelevel":1}})");

    plat::RuntimeConfig c;
    c.headless = true;
    c.folders = plat::defaultFolders(copy.string());
    c.folders.documents = docs_.str();
    c.folders.temp = docs_.file("tmp");
    c.device.platformName = "Linux";
    c.viewport = viewportFor(chooseContentArea("iPhone1,1", 480, 320), 480, 320);
    rt_ = plat::Runtime::open(std::move(c)).value();
    shell_ = startApp(*rt_);
    rt_->start();
    rt_->step(kFrame);
    ASSERT_TRUE(rt_->scenes().gotoScene(kBookScene, plat::Effect::SlideLeft));
    // Long enough for the slide and for the 500 ms wait, so the highlights are already scheduled
    // when a test begins.
    rt_->step(600);
  }
  // Call only while the book is the current scene: for a scene of another type the cast gives
  // null.
  BookScene& book() { return *dynamic_cast<BookScene*>(rt_->scenes().current()); }

  // Members are destroyed in reverse order, so the folder is declared first to outlive the runtime
  // that keeps its documents and content there.
  app::testing::TempFolder docs_{"book-missing"};
  std::unique_ptr<plat::Runtime> rt_;
  std::shared_ptr<Shell> shell_;
};

TEST_F(MissingNarration, ThePageStillShowsAndHighlightsSilently) {
  EXPECT_EQ(book().currentPage(), 4);
  EXPECT_EQ(book().pageSound(), 0);
  EXPECT_FALSE(book().hasPageSound());
  EXPECT_FALSE(rt_->audio().isPlaying(kNarrationChannel));
  // The full schedule is there although no sound plays, so the highlights do not depend on the
  // narration having loaded.
  EXPECT_EQ(shell_->pageStash.size(), 4 * wordTable(4).size());
  ASSERT_NE(book().page(), nullptr);
  EXPECT_TRUE(book().page()->b_TextBlock->groups[0]->isVisible());

  // Pause, Stop and the voice switch go on without a sound; the next page has its narration.
  rt_->tap(book().ui().playpause->contentBounds().xMin + 5, book().ui().playpause->contentBounds().yMin + 5);
  EXPECT_EQ(book().ui().Play->alpha(), 1);
  rt_->input().touch(plat::Phase::Began, 1, 350, 200);
  rt_->input().touch(plat::Phase::Ended, 1, 150, 200);
  rt_->step(600);
  EXPECT_EQ(book().currentPage(), 5);
  EXPECT_NE(book().pageSound(), 0);
  // The pause made on page 4 does not carry over: turning the page begins a reading of its own.
  EXPECT_TRUE(rt_->audio().isPlaying(kNarrationChannel));
}

}  // namespace
}  // namespace app::book
