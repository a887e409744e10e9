/*
 * Builds book pages on a virtual clock and checks them against hand-worked numbers: child order,
 * positions on two screen widths, clip links, the record panel and the word highlighting. A test
 * first makes an EngineRig, whose measurer gives text a predictable size, then a Booklist on the
 * rig's engine, and asks it for a page. Building a page also makes its text block the engine's
 * current one, so the page functions can then drive the tweens held in the rig's stash. The last
 * test needs no rig and checks the word tables alone.
 */
#include "app/book/booklist.h"

#include <gtest/gtest.h>

#include <ostream>

#include "app/book/book_test_support.h"
#include "app/videos/remote_video.h"

namespace app::book {
namespace {

using testing::EngineRig;

constexpr ContentArea kNarrow{480, 320};
constexpr ContentArea kWide{570, 320};

// Serials are handed out in order, so a fresh object tells how many were made since the last.
unsigned long nextSerial() {
  // The probe takes a serial itself, so two calls with nothing made between them differ by exactly
  // 1.
  plat::Group probe;
  return probe.serial();
}

TEST(Booklist, PagesOutsideTheStoryBuildNothing) {
  EngineRig rig;
  Booklist books(rig.engine, kNarrow);
  // Just below the first page, just past the last, and a negative number.
  for (int n : {0, kPageCount + 1, -1}) {
    const unsigned long before = nextSerial();
    EXPECT_EQ(books.bookPage(n), nullptr) << n;
    EXPECT_EQ(nextSerial(), before + 1) << "display objects were made for page " << n;
    EXPECT_EQ(rig.engine.currentBlock(), nullptr);
  }
}

TEST(Booklist, PageChildrenStandInTemplateOrder) {
  EngineRig rig;
  Booklist books(rig.engine, kNarrow);
  for (int n : {1, kPageCount}) {
    auto page = books.bookPage(n);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->numChildren(), 5u);
    EXPECT_EQ(&page->child(0), page->Bg);
    EXPECT_EQ(&page->child(1), page->Textpad);
    EXPECT_EQ(&page->child(2), page->Video);
    EXPECT_EQ(&page->child(3), page->b_TextBlock);
    EXPECT_EQ(&page->child(4), page->recordgroup.group);
    EXPECT_EQ(page->Bg->path(), "content/image/book/pagebg_" + std::to_string(n) + ".png");
    EXPECT_EQ(page->Video->path(), "content/image/book/video_" + std::to_string(n) + ".png");
    EXPECT_EQ(rig.engine.currentBlock(), page->b_TextBlock);
    // One text object per word record, which lets other tests index text and wordTable alike.
    EXPECT_EQ(page->b_TextBlock->text.size(), wordTable(n).size());
    EXPECT_EQ(page->b_TextBlock->groups.size(), 2u);
  }
}

struct PagePlace {
  int page;
  ContentArea area;
  // textTop is 1 less than the first word's y, so -3 for page 4 means the word stands at y = -2.
  float videoX, videoY, textTop, fontSize;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PagePlace; without it a failing case is shown as raw bytes.
void PrintTo(const PagePlace& c, std::ostream* os) { *os << "page " << c.page << " on " << c.area.width; }

class PagePlaceTest : public ::testing::TestWithParam<PagePlace> {};

TEST_P(PagePlaceTest, ThumbnailAndTextFollowThePageTable) {
  const PagePlace c = GetParam();
  EngineRig rig;
  Booklist books(rig.engine, c.area);
  auto page = books.bookPage(c.page);
  ASSERT_NE(page, nullptr);
  EXPECT_NEAR(page->Video->x(), c.videoX, 1e-3);
  EXPECT_NEAR(page->Video->y(), c.videoY, 1e-3);
  EXPECT_FLOAT_EQ(page->Video->width(), 170);
  const WordText& first = *page->b_TextBlock->text.front();
  EXPECT_FLOAT_EQ(first.x(), 11);
  EXPECT_FLOAT_EQ(first.y(), c.textTop + 1);
  EXPECT_FLOAT_EQ(first.size(), c.fontSize);
  EXPECT_EQ(first.font(), "PebbleType");
  EXPECT_FLOAT_EQ(page->Bg->x(), c.area.width / 2);
  EXPECT_FLOAT_EQ(page->Textpad->y(), 58);
}

// The video's x follows a different rule by page: 119 on both widths for page 1, a little left of
// the centre for page 14 (240 - 25.5 = 214.5 on the narrow area), and measured from the right edge
// for page 4 (570 - 153 = 417). The 141 in y is scaled by 0.75 on the narrow area and 0.6 on the
// wide one, and by a further 1.1 on pages 14 and 4: page 1 narrow gives 116 + 105.75 = 221.75.
INSTANTIATE_TEST_SUITE_P(
    FirstAndLast, PagePlaceTest,
    ::testing::Values(PagePlace{1, kNarrow, 119, 116 + 141 * 0.75f, 8, 12},
                      PagePlace{1, kWide, 119, 116 + 141 * 0.6f, 8, 14},
                      PagePlace{14, kNarrow, 240 - 25.5f, 116 + 141 * 0.75f * 1.1f, 22, 12},
                      PagePlace{14, kWide, 285 - 25.5f, 116 + 141 * 0.6f * 1.1f, 16, 14},
                      PagePlace{4, kWide, 570 - 153, 116 + 141 * 0.6f * 1.1f, -3, 14}));

TEST(Booklist, ClipLinkIsTheServerAddressOfThePageClip) {
  EngineRig rig;
  Booklist books(rig.engine, kNarrow);
  auto first = books.bookPage(1);
  auto last = books.bookPage(kPageCount);
  // Checked first because the next line dereferences the address built for the clip.
  ASSERT_TRUE(videoServer().base);
  EXPECT_EQ(first->Video->link, *remoteVideoAddress("Books/Assets/Pebbleby/1.m4v"));
  EXPECT_NE(first->Video->link.find("Books/Assets/Pebbleby/1.m4v"), std::string::npos);
  EXPECT_NE(last->Video->link.find("Books/Assets/Pebbleby/" + std::to_string(kPageCount) + ".m4v"), std::string::npos);
}

TEST(Booklist, RecordPanelIsBuiltHiddenWithItsButtonsOnTheFrame) {
  EngineRig rig;
  Booklist books(rig.engine, kNarrow);
  auto page = books.bookPage(14);
  // A reference, not a copy: the border and pageText set later by addRecordPanelPictures are seen
  // through it.
  const RecordGroup& r = page->recordgroup;
  EXPECT_FALSE(r.group->isVisible());
  EXPECT_FLOAT_EQ(r.record->alpha(), 1);
  EXPECT_FLOAT_EQ(r.record_stop->alpha(), 0);
  EXPECT_FLOAT_EQ(r.record_status->alpha(), 0);
  EXPECT_FLOAT_EQ(r.close->alpha(), 1);
  EXPECT_FLOAT_EQ(r.shade->alpha(), 0.8f);
  EXPECT_FLOAT_EQ(r.shade->width(), 480);
  EXPECT_FLOAT_EQ(r.shade->height(), 320);

  // The frame and the page's text come only when the panel is wanted, beneath the buttons.
  EXPECT_EQ(r.border, nullptr);
  EXPECT_EQ(r.pageText, nullptr);
  addRecordPanelPictures(*page, kNarrow);
  addRecordPanelPictures(*page, kNarrow);  // once
  ASSERT_NE(r.border, nullptr);
  EXPECT_EQ(r.group->numChildren(), 9u);
  // The pictures are inserted at 1 and 2 rather than appended, which keeps the buttons after them
  // in the group.
  EXPECT_EQ(r.group->indexOf(*r.border), 1u);
  EXPECT_EQ(r.group->indexOf(*r.pageText), 2u);
  const float fy = 160 - 16;  // 5 % of the height above the centre
  EXPECT_FLOAT_EQ(r.border->x(), 240);
  EXPECT_FLOAT_EQ(r.border->y(), fy);
  EXPECT_EQ(r.pageText->path(), "content/image/record/page14_text.png");
  EXPECT_FLOAT_EQ(r.pageText->width(), 348);
  EXPECT_FLOAT_EQ(r.pageText->height(), 156);
  EXPECT_FLOAT_EQ(r.pageText->y(), fy - 26.2f);
  EXPECT_FLOAT_EQ(r.pageText->xScale(), 0.9f);
  // 144 + 131 - 31 = 244, measured from the frame's centre like the x offsets below, so moving the
  // frame must move the buttons too.
  const float buttonY = fy + 131 - 31;
  EXPECT_FLOAT_EQ(r.record->x(), 240);
  EXPECT_FLOAT_EQ(r.record->y(), buttonY);
  // Record and stop share one x, and alpha decides which of them shows.
  EXPECT_FLOAT_EQ(r.record_stop->x(), r.record->x());
  EXPECT_FLOAT_EQ(r.record_status->x(), 240 - 191 + 64);
  EXPECT_FLOAT_EQ(r.close->x(), 240 + 191 - 31);
  EXPECT_FLOAT_EQ(r.close->y(), buttonY);
}

TEST(Booklist, PageFunctionsDriveTheEngineWithThePageDelay) {
  EngineRig rig;
  Booklist books(rig.engine, kNarrow);
  auto page = books.bookPage(2);
  const std::size_t records = page->b_TextBlock->text.size();
  ASSERT_GT(records, 0u);
  EXPECT_TRUE(page->playsentence());
  // Four tweens are stashed for each word record.
  EXPECT_EQ(rig.stash.size(), 4 * records);

  // Page 2 brings every highlight forward by 10 ms: its first word is lit 10 ms before it starts.
  const WordRecord& first = wordTable(2).front();
  // The check is never made before 100 ms: a first word starting at 400 is looked at at 390, but
  // one starting at 60 at 100 instead of 50.
  const double litAt = std::max(100.0, first.start - 10);
  rig.at(litAt);
  EXPECT_FLOAT_EQ(page->b_TextBlock->text[0]->activeText->alpha(), 1);

  EXPECT_TRUE(page->pausesentence());
  for (const auto& [key, id] : rig.stash) EXPECT_TRUE(rig.animator.paused(id)) << key;
  EXPECT_TRUE(page->resumesentence());
  for (const auto& [key, id] : rig.stash) EXPECT_FALSE(rig.animator.paused(id)) << key;
  EXPECT_TRUE(page->clearsentence());
  EXPECT_TRUE(rig.stash.empty());
  // The word was lit at litAt, so clearing has to put its alpha back as well as drop the tweens.
  EXPECT_FLOAT_EQ(page->b_TextBlock->text[0]->activeText->alpha(), 0);
}

}  // namespace
}  // namespace app::book

namespace app::book {
namespace {

TEST(Booklist, EveryWordTableHasItsPagesRecordsAndTwoGroupLayout) {
  for (int n = 1; n <= kPageCount; ++n) {
    SCOPED_TRACE("page " + std::to_string(n));
    const auto table = wordTable(n);
    ASSERT_EQ(static_cast<int>(table.size()), pageSpec(n)->records);
    // Starting previous at 1 also makes 1 the lowest group allowed; from there groups may only
    // stay or rise, up to 2.
    int lineEnds = 0, previous = 1;
    for (const WordRecord& r : table) {
      EXPECT_GE(r.Group, previous);
      EXPECT_LE(r.Group, 2);
      EXPECT_GE(r.out, r.start);
      previous = r.Group;
      if (r.lineEnd) {
        ++lineEnds;
        EXPECT_TRUE(r.newline);
        EXPECT_EQ(r.Group, 1);
      }
    }
    // After the loop previous holds the last record's group. Groups 1, 1, 2 need exactly one line
    // end, which must lie in group 1, while a table that stays in group 1 must have none.
    EXPECT_EQ(lineEnds, previous == 2 ? 1 : 0);
  }
  // Page numbers outside the story give an empty table, so callers can loop over it without
  // checking the number.
  EXPECT_TRUE(wordTable(0).empty());
  EXPECT_TRUE(wordTable(kPageCount + 1).empty());
}

}  // namespace
}  // namespace app::book
