// The book as a child meets it, driven through --events and seen through the dumps: what shows
// and what sounds. Content area 480 x 320: the menu's book at (244, 105); the bar's icons on
// y = 300 at x = 60 (Bookmark), 120 (Navigation), 180 (play/pause), 300 (Stop), 360 (Recording);
// the record panel's record spot at (240, 244) and its close button at (400, 244); page 2's clip
// spans (293, 162) to (463, 303), and the clips of pages 3 to 5 cover (400, 200) too.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/book/book_run.h"

namespace app::book {
namespace {

using testing::BookRun;
using testing::channel;
using testing::field;

constexpr int kNarration = 15;
// The strip's centre when shown (H - 69) and its band's top edge there.
constexpr double kStripShownTop = 320 - 69 - 30;

// A swipe from right to left across the page at time t, ending 50 ms later.
std::string swipeLeftAt(int t) {
  return "at " + std::to_string(t) + " touch began 1 350 200\nat " + std::to_string(t + 50) +
         " touch ended 1 150 200\n";
}

// A swipe from left to right at time t, likewise.
std::string swipeRightAt(int t) {
  return "at " + std::to_string(t) + " touch began 1 150 200\nat " + std::to_string(t + 50) +
         " touch ended 1 350 200\n";
}

// The open page's picture.
std::string pageShown(const plat::Json& dump) {
  return field(field(dump["root"], "PageGroup"), "Bg").value("image", "");
}

TEST(BookFromOutside, TheThumbnailStripStaysForTouchesOnItAndScrollsUnderTheFinger) {
  const BookRun run(
      "at 1000 tap 244 105\n"
      "at 5000 tap 120 310\n"  // Navigation, on the lowered bar
      "at 5400 tap 78 251\n"   // the gap between the first two thumbnails
      "at 5700 dump tap.json\n"
      "at 5800 touch began 1 400 250\n"
      "at 5840 touch moved 1 300 250\n"
      "at 5880 touch ended 1 200 250\n"
      "at 6200 dump drag.json\n"
      "at 6300 tap 240 150\n"  // on the page: the strip goes
      "at 6700 dump away.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  const plat::Json tap = run.dump("tap.json"), drag = run.dump("drag.json"), away = run.dump("away.json");
  EXPECT_EQ(field(tap["root"], "navSlider")["bounds"]["yMin"], kStripShownTop);
  EXPECT_EQ(field(tap["root"], "navSlider")["scrollX"], 0);
  EXPECT_EQ(field(drag["root"], "navSlider")["bounds"]["yMin"], kStripShownTop);
  EXPECT_EQ(field(drag["root"], "navSlider")["scrollX"], -100);
  // Neither the tap nor the drag reached the page beneath.
  EXPECT_EQ(pageShown(drag), "content/image/book/pagebg_1.png");
  EXPECT_EQ(field(away["root"], "navSlider")["bounds"]["yMin"], 320 + 72 - 30);
}

TEST(BookFromOutside, ARecordingThatCapturedNothingLeavesTheNarratorToReadThePage) {
  // Record and stop within 500 ms: nothing is recorded, and Play reads the page aloud.
  const BookRun run(
      "at 1000 tap 244 105\n"
      "at 2000 tap 360 300\n"
      "at 2500 tap 240 244\n"
      "at 2700 tap 240 244\n"
      "at 3000 tap 400 244\n"
      "at 3200 dump closed.json\n"
      "at 3500 tap 180 300\n"
      "at 4000 dump play.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  EXPECT_TRUE(channel(run.dump("closed.json"), kNarration).empty());
  const plat::Json narration = channel(run.dump("play.json"), kNarration);
  EXPECT_EQ(narration.value("file", ""), "content/audio/page1.mp3");
  EXPECT_EQ(narration.value("playing", false), true);
  EXPECT_NEAR(narration.value("positionMs", 0.0), 500, 20);
}

TEST(BookFromOutside, StopAndTheRecordPanelCancelAStartStillPending) {
  const BookRun run(
      "at 1000 tap 244 105\n" + swipeLeftAt(1900) +  // page 2 waits until 2450
      "at 2100 tap 300 310\n"                         // Stop while it waits
      "at 2600 dump first.json\n" +
      swipeLeftAt(2700) +       // page 3, opened while the reading stands stopped
      "at 2900 tap 300 300\n"   // Stop again while it waits
      "at 3400 dump again.json\n" +
      swipeLeftAt(3500) +       // page 4
      "at 3700 tap 360 300\n"   // the record panel while it waits
      "at 4200 dump panel.json\n"
      "at 4300 tap 400 244\n"   // close
      "at 4600 tap 180 300\n"   // Play reads the page from its beginning
      "at 5100 dump play.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  struct Case {
    const char* dump;
    const char* page;
  };
  for (const Case c : {Case{"first.json", "pagebg_2"}, Case{"again.json", "pagebg_3"}, Case{"panel.json", "pagebg_4"}}) {
    SCOPED_TRACE(c.dump);
    const plat::Json d = run.dump(c.dump);
    EXPECT_NE(pageShown(d).find(c.page), std::string::npos) << pageShown(d);
    EXPECT_TRUE(channel(d, kNarration).empty()) << channel(d, kNarration);
    EXPECT_EQ(field(d["root"], "Play")["alpha"], 1);
    EXPECT_EQ(field(d["root"], "Pause")["alpha"], 0);
  }
  EXPECT_EQ(field(run.dump("panel.json")["root"], "recordgroup")["isVisible"], true);
  const plat::Json play = run.dump("play.json");
  const plat::Json narration = channel(play, kNarration);
  EXPECT_EQ(narration.value("file", ""), "content/audio/page4.mp3");
  EXPECT_NEAR(narration.value("positionMs", 0.0), 500, 20);
  EXPECT_EQ(field(play["root"], "Pause")["alpha"], 1);
}

TEST(BookFromOutside, TheClipAndPauseCancelAStartStillPendingSoOneVoiceSoundsAtATime) {
  const BookRun run(
      "at 1000 tap 244 105\n" + swipeLeftAt(1900) +  // page 2 waits until 2450
      "at 2100 tap 378 200\n"                         // its clip while it waits
      "at 2600 dump clip.json\n"
      "at 2700 video-close\n"                         // the page is read once the clip is over
      "at 3200 dump after-clip.json\n" +
      swipeLeftAt(3400) +       // page 3 waits until 3950
      "at 3600 tap 180 300\n"   // Pause while it waits
      "at 4100 dump paused.json\n"
      "at 4200 tap 180 300\n"   // Play reads it from its beginning
      "at 4700 dump play.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  const plat::Json clip = run.dump("clip.json");
  EXPECT_EQ(clip["video"]["showing"], true);
  EXPECT_TRUE(channel(clip, kNarration).empty()) << channel(clip, kNarration);

  struct Case {
    const char* dump;
    const char* file;  // what the narration channel plays; nullptr for nothing
    const char* shown;  // the play/pause control's face
  };
  for (const Case c : {Case{"after-clip.json", "content/audio/page2.mp3", "Pause"}, Case{"paused.json", nullptr, "Play"},
                       Case{"play.json", "content/audio/page3.mp3", "Pause"}}) {
    SCOPED_TRACE(c.dump);
    const plat::Json d = run.dump(c.dump);
    const plat::Json narration = channel(d, kNarration);
    if (c.file) {
      EXPECT_EQ(narration.value("file", ""), c.file);
      EXPECT_EQ(narration.value("playing", false), true);
      EXPECT_NEAR(narration.value("positionMs", 0.0), 500, 20);
    } else {
      EXPECT_TRUE(narration.empty()) << narration;
    }
    EXPECT_EQ(field(d["root"], c.shown)["alpha"], 1);
  }
}

TEST(BookFromOutside, WhileTheClipShowsTheChildCanStillCallOffTheStartThatAwaitsItsEnd) {
  // Each page opens at a swipe and has its clip tapped before its start; the book stays in reach
  // while the clip shows (the stand-in player plays nothing over it). The bar's icons are tapped
  // at y = 310, where they are both raised and lowered.
  const BookRun run(
      "at 1000 tap 244 105\n" + swipeLeftAt(1900) +  // page 2
      "at 2000 tap 400 200\n"                        // its clip, before the start
      "at 2100 tap 300 310\n"                        // Stop
      "at 2300 video-close\n"
      "at 2600 dump stop.json\n" +
      swipeLeftAt(3200) +       // page 3
      "at 3300 tap 400 200\n"
      "at 3400 tap 180 310\n"  // Pause
      "at 3600 video-close\n"
      "at 3900 dump pause.json\n" +
      swipeLeftAt(4500) +       // page 4
      "at 4600 tap 400 200\n"
      "at 4700 tap 360 310\n"  // the record panel
      "at 4900 video-close\n"
      "at 5200 dump panel.json\n"
      "at 5300 tap 400 244\n" +  // close
      swipeLeftAt(5900) +         // page 5
      "at 6000 tap 400 200\n" +
      swipeRightAt(6100) +        // back to page 4, its start due at 6650
      "at 6300 video-close\n"
      "at 6500 dump turned.json\n"
      "at 6950 dump started.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  struct Case {
    const char* dump;
    const char* page;
    const char* shown;  // the play/pause control's face
    bool panel;
  };
  for (const Case c : {Case{"stop.json", "pagebg_2", "Play", false}, Case{"pause.json", "pagebg_3", "Play", false},
                       Case{"panel.json", "pagebg_4", "Play", true}, Case{"turned.json", "pagebg_4", "Pause", false}}) {
    SCOPED_TRACE(c.dump);
    const plat::Json d = run.dump(c.dump);
    EXPECT_NE(pageShown(d).find(c.page), std::string::npos) << pageShown(d);
    EXPECT_TRUE(channel(d, kNarration).empty()) << "the clip's end began a reading: " << channel(d, kNarration);
    EXPECT_EQ(field(d["root"], c.shown)["alpha"], 1);
    EXPECT_EQ(field(d["root"], "recordgroup")["isVisible"], c.panel);
  }
  // The page turned to while the clip showed starts 500 ms after its opening, not at the clip's end.
  const plat::Json narration = channel(run.dump("started.json"), kNarration);
  EXPECT_EQ(narration.value("file", ""), "content/audio/page4.mp3");
  EXPECT_NEAR(narration.value("positionMs", 0.0), 300, 20);
}

TEST(BookFromOutside, WithoutAMicrophoneThePanelShowsItCannotRecordAndTheNarratorReads) {
  // The headless run has no capture device.
  const BookRun run(
      "at 1000 tap 244 105\n"
      "at 2000 tap 360 300\n"  // Recording
      "at 2300 dump panel.json\n"
      "at 2500 tap 240 244\n"  // the record spot
      "at 3200 dump tapped.json\n"
      "at 3300 tap 400 244\n"  // close
      "at 3600 tap 180 300\n"  // Play
      "at 4100 dump play.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  EXPECT_EQ(run.output().find("Recording"), std::string::npos) << run.output();
  for (const char* name : {"panel.json", "tapped.json"}) {
    SCOPED_TRACE(name);
    const plat::Json d = run.dump(name);
    EXPECT_EQ(field(d["root"], "recordgroup")["isVisible"], true);
    EXPECT_EQ(field(d["root"], "record_off")["alpha"], 1);
    EXPECT_EQ(field(d["root"], "no_microphone")["alpha"], 1);
    EXPECT_EQ(field(d["root"], "record_stop")["alpha"], 0);
    EXPECT_EQ(field(d["root"], "record_status")["alpha"], 0);
  }
  const plat::Json narration = channel(run.dump("play.json"), kNarration);
  EXPECT_EQ(narration.value("file", ""), "content/audio/page1.mp3");
  EXPECT_EQ(narration.value("playing", false), true);
}

}  // namespace
}  // namespace app::book
