#include "app/book/recording.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <sndfile.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/book/book_scene.h"
#include "app/shell/globals.h"
#include "platform/audio/test_sounds.h"
#include "platform/media/recorder/recorder.h"
#include "platform/media/video/video_player.h"
#include "tests/app/book/book_harness.h"

namespace app::book {
namespace {

using testing::BookHarness;
using testing::kFrame;

// A microphone that hears one second of tone: start writes it whole, stop reports it written.
class ToneRecorder : public plat::Recorder {
 public:
  plat::Result<> start(const std::string& path) override {
    testsounds::writeWavMs(path, 1000);
    recording_ = true;
    return {};
  }
  plat::Result<> stop() override {
    recording_ = false;
    return {};
  }
  bool isRecording() const override { return recording_; }
  bool available() override { return true; }

 private:
  bool recording_ = false;
};

// The extension depends on the exact platform name: Android gives .3gp, while the lower-case
// android falls to .aif like the others here. A folder that already ends in a slash does not get a
// second one.
TEST(RecordingFile, IsNamedAfterThePageWithThePlatformsExtension) {
  struct Case {
    const char* platform;
    const char* temp;
    int page;
    const char* file;
  };
  const Case cases[] = {
      {"Android", "/tmp/x", 3, "/tmp/x/page3.3gp"},
      {"Linux", "/tmp/x", 3, "/tmp/x/page3.aif"},
      {"iPhone OS", "/tmp/x/", 14, "/tmp/x/page14.aif"},
      {"android", "/t", 1, "/t/page1.aif"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(recordingFile(c.temp, c.page, recordingExtension(c.platform)), c.file) << c.platform;
}

// Everything a control could change, to compare before and after taps that must do nothing.
struct Controls {
  int page;
  float play, pause, strip, tagY, tagAlpha, bar, icons, up, down, home, myVoice, tick, text;
  bool panelShown, stopped;
  std::size_t highlights;
  std::string scene, settings;
  // The defaulted comparison covers each member, so a field added here is compared at once. Floats
  // are compared exactly, which suits controls that must not have moved at all.
  bool operator==(const Controls&) const = default;
};

Controls controls(BookHarness& b) {
  const BookUI& ui = b.ui();
  return {b.book().currentPage(),
          ui.Play->alpha(),
          ui.Pause->alpha(),
          ui.navSlider->y(),
          ui.BookmarkTag->y(),
          ui.BookmarkTag->alpha(),
          ui.ControlGroup->y(),
          ui.IconGroup->alpha(),
          ui.Up->alpha(),
          ui.Down->alpha(),
          ui.controls.HomeButton->alpha(),
          ui.MyVoice->alpha(),
          ui.MyVoiceTick->alpha(),
          b.page().b_TextBlock->alpha(),
          b.page().recordgroup.group->isVisible(),
          b.book().isStopped(),
          b.pageStash().size(),
          b.scene(),
          b.docs().exists(kSettingsFile) ? b.docs().read(kSettingsFile) : ""};
}

TEST(RecordPanel, OpeningStopsTheReadingAndMakesEveryOtherControlInert) {
  BookHarness b(3);
  // The reading must be under way, or the checks that opening the panel stops it would prove
  // nothing.
  ASSERT_TRUE(b.stepUntilNarrating());
  b.tap(*b.ui().Recording);
  EXPECT_TRUE(b.book().ownVoice()->isPanelOpen());
  EXPECT_TRUE(b.page().recordgroup.group->isVisible());
  EXPECT_TRUE(b.book().isStopped());
  EXPECT_FALSE(b.audio().isPlaying(kNarrationChannel));
  EXPECT_EQ(b.page().b_TextBlock->alpha(), 0);
  EXPECT_EQ(b.page().Textpad->alpha(), 0);
  EXPECT_EQ(b.ui().Up->alpha(), 0);
  EXPECT_EQ(b.ui().Down->alpha(), 0.5f);
  EXPECT_EQ(b.ui().controls.HomeButton->alpha(), 0.5f);
  // The bar takes 200 ms to lower, and the extra frame carries the step past its end. The snapshot
  // below has to wait for this, since a control still moving would differ from it without any tap.
  b.step(200 + kFrame);
  EXPECT_FLOAT_EQ(b.ui().ControlGroup->y(), 89.8f / 4);
  EXPECT_FLOAT_EQ(b.ui().IconGroup->alpha(), 0);

  const Controls before = controls(b);
  const BookUI& ui = b.ui();
  // The casts give the braced list a single element type; with differing pointer types it could
  // not be deduced.
  for (const plat::DisplayObject* control :
       {static_cast<const plat::DisplayObject*>(ui.controls.HomeButton),
        static_cast<const plat::DisplayObject*>(ui.AirShip), static_cast<const plat::DisplayObject*>(ui.Bookmark),
        static_cast<const plat::DisplayObject*>(ui.Navigation), static_cast<const plat::DisplayObject*>(ui.playpause),
        static_cast<const plat::DisplayObject*>(ui.Stop), static_cast<const plat::DisplayObject*>(ui.Recording),
        static_cast<const plat::DisplayObject*>(ui.MyVoice), static_cast<const plat::DisplayObject*>(ui.Up),
        static_cast<const plat::DisplayObject*>(ui.Down), static_cast<const plat::DisplayObject*>(ui.thumbs[0])}) {
    SCOPED_TRACE(control->name());
    b.tap(*control);
    // Waits longer than the 500 ms before a recording and the 200 ms of the bar, so a delayed
    // reaction to the tap is caught too.
    b.step(600);
    EXPECT_EQ(controls(b), before);
  }
  b.tapCorner(*b.page().Video);  // its middle lies under the panel's close button
  b.step(600);
  EXPECT_EQ(controls(b), before);
  // Swipes in both directions and the back key could leave the page without touching a control, so
  // they must be dead as well.
  b.swipe(400, 50);
  b.swipe(50, 400);
  b.rt().input().key({"back", true});
  b.step(600);
  EXPECT_EQ(controls(b), before);
  EXPECT_FALSE(b.rt().video().isShowing());

  // Closing brings the controls back: the text, the bar, and swipes.
  b.tap(*b.page().recordgroup.close);
  EXPECT_FALSE(b.book().ownVoice()->isPanelOpen());
  EXPECT_FALSE(b.page().recordgroup.group->isVisible());
  EXPECT_EQ(b.page().b_TextBlock->alpha(), 1);
  EXPECT_EQ(b.ui().Up->alpha(), 1);
  EXPECT_EQ(b.ui().Down->alpha(), 0);
  EXPECT_EQ(b.ui().controls.HomeButton->alpha(), 1);
  b.step(200 + kFrame);
  EXPECT_FLOAT_EQ(b.ui().ControlGroup->y(), 0);
  EXPECT_FLOAT_EQ(b.ui().IconGroup->alpha(), 1);
  // Closing the panel does not take up the reading it stopped; that waits for play.
  EXPECT_TRUE(b.book().isStopped());
  b.swipeLeft();
  EXPECT_EQ(b.book().currentPage(), 4);
}

TEST(RecordPanel, TheRecordButtonAnswersOverItsWholeBoxAboveTheLoweredAirship) {
  BookHarness b(3);
  ToneRecorder microphone;
  b.book().useRecorder(microphone);
  // Opened over the raised bar, the panel lowers it one step: the airship's box then reaches up
  // into the record button's lower edge.
  b.tap(*b.ui().Recording);
  b.step(200 + kFrame);
  const RecordGroup& panel = b.page().recordgroup;
  const plat::Bounds button = panel.record->contentBounds(), ship = b.ui().AirShip->contentBounds();
  ASSERT_LT(ship.yMin, button.yMax) << "nothing lies over the button: nothing to check";
  const float x = (button.xMin + button.xMax) / 2;
  bool taking = false;
  for (const float y : {button.yMin + 1, ship.yMin + 0.5f, (ship.yMin + button.yMax) / 2, button.yMax - 0.5f}) {
    SCOPED_TRACE(y);
    b.rt().tap(x, y);
    taking = !taking;
    EXPECT_EQ(panel.record_stop->alpha(), taking ? 1 : 0);
    b.step(600);
  }
}

// A microphone that is there until it is asked to record: the folder was refused, or it went.
class RefusingRecorder : public plat::Recorder {
 public:
  plat::Result<> start(const std::string&) override {
    return plat::Failure{"its folder cannot be used: it belongs to another user", EPERM};
  }
  plat::Result<> stop() override { return plat::Failure{"nothing is recording", EINVAL}; }
  bool isRecording() const override { return false; }
  bool available() override { return true; }
};

TEST(RecordPanel, WithNothingToRecordWithThePanelSaysSoAndTheNarratorReads) {
  struct Case {
    const char* name;
    bool knownAtOpening;  // the panel opens already showing it cannot record
  };
  for (const Case c : {Case{"no microphone", true}, Case{"refused when the take starts", false}}) {
    SCOPED_TRACE(c.name);
    BookHarness b(2);
    RefusingRecorder refusing;
    if (!c.knownAtOpening) b.book().useRecorder(refusing);  // else the headless runtime's, with no microphone
    const std::string file = recordingFile(b.rt().folders().temp, 2, ".aif");
    std::filesystem::create_directories(b.rt().folders().temp);
    b.docs().write("tmp/page2.aif", "left from an earlier visit");

    b.tap(*b.ui().Recording);
    b.step(200 + kFrame);  // the lowered bar uncovers the record spot
    const RecordGroup& panel = b.page().recordgroup;
    const float off = c.knownAtOpening ? 1 : 0;
    EXPECT_EQ(panel.record_off->alpha(), off);
    EXPECT_EQ(panel.no_microphone->alpha(), off);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    b.tap(*panel.record);
    EXPECT_EQ(panel.record_stop->alpha(), 1 - off);
    EXPECT_EQ(panel.record_status->alpha(), 1 - off);
    EXPECT_EQ(std::filesystem::exists(file), c.knownAtOpening);  // an offer that cannot record deletes nothing
    b.step(500 + kFrame);
    // No "Recording", no stop button and no "recording" light: the panel shows it cannot record,
    // and the parent's line why, where a take was tried.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              c.knownAtOpening
                  ? ""
                  : "pebblelite: cannot record page 2 (its folder cannot be used: it belongs to another user)\n");
    EXPECT_EQ(panel.record_stop->alpha(), 0);
    EXPECT_EQ(panel.record_status->alpha(), 0);
    EXPECT_EQ(panel.record_off->alpha(), 1);
    EXPECT_EQ(panel.no_microphone->alpha(), 1);
    EXPECT_FALSE(b.book().ownVoice()->hasRecording());
    EXPECT_FALSE(b.book().ownVoice()->recorderExists());
    b.tap(*panel.record);  // the button stays off
    EXPECT_EQ(panel.record_stop->alpha(), 0);

    b.tap(*panel.close);
    b.tap(*b.ui().MyVoice);
    EXPECT_EQ(b.ui().MyVoice->alpha(), 1);
    EXPECT_EQ(b.ui().MyVoiceTick->alpha(), 0);
    // The narrator reads the page, as nothing was recorded.
    b.step(200 + kFrame);  // the bar is back
    b.tap(*b.ui().playpause);
    b.step(kFrame);
    EXPECT_TRUE(b.narrating());
    EXPECT_EQ(b.audio().channelFile(kNarrationChannel), narrationPath(2));
  }
}

TEST(RecordPanel, AStopWithin500msRecordsNothingAndPlayThenReadsWithTheNarrator) {
  BookHarness b(6);
  ToneRecorder microphone;
  b.book().useRecorder(microphone);
  ASSERT_TRUE(b.stepUntilNarrating());
  const std::string file = recordingFile(b.rt().folders().temp, 6, ".aif");
  std::filesystem::create_directories(b.rt().folders().temp);
  b.docs().write("tmp/page6.aif", "left from an earlier visit");
  ASSERT_TRUE(std::filesystem::exists(file));

  b.tap(*b.ui().Recording);
  b.step(200 + kFrame);
  const RecordGroup& panel = b.page().recordgroup;
  b.tap(*panel.record);
  EXPECT_FALSE(std::filesystem::exists(file));  // deleted before recording starts
  b.step(200);
  ::testing::internal::CaptureStdout();
  b.tap(*panel.record);
  b.step(600);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(b.book().ownVoice()->hasRecording());
  EXPECT_FALSE(b.book().ownVoice()->recorderExists());

  // There is no recording to play, so the page sound is the narration again.
  b.tap(*panel.close);
  EXPECT_TRUE(b.book().isStopped());
  b.tap(*b.ui().playpause);
  b.step(kFrame);
  EXPECT_FALSE(b.book().isStopped());
  EXPECT_TRUE(b.narrating());
  EXPECT_EQ(b.audio().channelFile(kNarrationChannel), narrationPath(6));
  EXPECT_EQ(b.pageStash().size(), 4 * wordTable(6).size());
}

TEST(OwnVoice, AQuickRecordDeletesTheRecordingAndTheNarratorStaysReachable) {
  BookHarness b(2);
  ToneRecorder microphone;
  b.book().useRecorder(microphone);
  const std::string file = recordingFile(b.rt().folders().temp, 2, ".aif");
  const RecordGroup& panel = b.page().recordgroup;
  // One whole visit to the panel. forMs decides the outcome: above 500 a recording is made, below
  // it the start is cancelled. The two waits of 200 ms and a frame let the bar uncover the record
  // spot and then return before the next control is tapped.
  auto record = [&](double forMs) {
    b.tap(*b.ui().Recording);
    b.step(200 + kFrame);
    b.tap(*panel.record);
    b.step(forMs);
    b.tap(*panel.record);
    b.tap(*panel.close);
    b.step(200 + kFrame);
  };
  // Tells which file is heard after a tap on play. The text for silence is no path used here, so a
  // silent page fails the comparison with a readable message.
  auto playedFile = [&] {
    b.tap(*b.ui().playpause);
    b.step(kFrame);
    return b.narrating() ? b.audio().channelFile(kNarrationChannel) : std::string("(silence)");
  };

  record(600 + kFrame);
  ASSERT_TRUE(b.book().ownVoice()->hasRecording());
  // The new recording is played at once, before the switch has been touched.
  EXPECT_EQ(playedFile(), file);
  b.tap(*b.ui().MyVoice);
  ASSERT_EQ(b.ui().MyVoiceTick->alpha(), 1);  // the recording chosen

  // A second take stopped within 500 ms deletes the first and records nothing.
  record(200);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(b.book().ownVoice()->hasRecording());
  // The switch was left on the recording, but with that file gone the narration is played, so the
  // page does not fall silent.
  EXPECT_EQ(playedFile(), narrationPath(2));
  b.tap(*b.ui().MyVoice);  // back to the narrator
  EXPECT_EQ(b.ui().MyVoice->alpha(), 1);
  EXPECT_EQ(playedFile(), narrationPath(2));
  b.tap(*b.ui().MyVoice);  // nothing to choose any more
  EXPECT_EQ(b.ui().MyVoice->alpha(), 1);
  EXPECT_EQ(b.ui().MyVoiceTick->alpha(), 0);
}

// SDL's disk driver feeds the capture device from a raw file: a microphone saying what the test wants.
class DiskMicrophoneBook : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its audio driver when the audio subsystem starts, so a process that already has it
    // open cannot be given the disk driver here; the test is skipped and does not fail.
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already open in this process with another driver";
    speech_ = testsounds::tone(44100, 44100, 300);  // one second
    raw_ = dir_.file("speech.raw");
    testsounds::writeRaw(raw_, speech_);
    // Made last, once the raw file it reads is on disk. The optional allows this late start and
    // stays empty when the test is skipped.
    microphone_.emplace(raw_);
  }
  // Members are destroyed in reverse order, so the microphone goes before the folder that holds
  // its file.
  testsounds::TempDir dir_;
  std::string raw_;
  std::optional<testsounds::DiskMicrophone> microphone_;
  std::vector<std::int16_t> speech_;
};

TEST_F(DiskMicrophoneBook, ARecordingIsPlayedBackWithThePagesHighlighting) {
  BookHarness b(2);
  auto microphone = plat::makeSdlRecorder();
  b.book().useRecorder(*microphone);
  const std::string file = recordingFile(b.rt().folders().temp, 2, ".aif");
  // The panel opens over a reading under way.
  ASSERT_TRUE(b.stepUntilNarrating());

  b.tap(*b.ui().Recording);
  b.step(200 + kFrame);
  const RecordGroup& panel = b.page().recordgroup;
  b.tap(*panel.record);
  b.step(500 + kFrame);
  ASSERT_TRUE(b.book().ownVoice()->hasRecording());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the disk microphone runs in real time
  b.tap(*panel.record);
  b.step(kFrame);

  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  std::vector<short> got(static_cast<std::size_t>(info.frames));
  sf_read_short(sf, got.data(), info.frames);
  sf_close(sf);
  ASSERT_GE(got.size(), speech_.size());
  EXPECT_EQ(std::vector<short>(got.begin(), got.begin() + speech_.size()),
            std::vector<short>(speech_.begin(), speech_.end()));

  // The page now plays the recording, while the switch still shows the narrator.
  ASSERT_NE(b.book().pageSound(), 0);
  const double recorded = 1000.0 * info.frames / info.samplerate;
  EXPECT_NEAR(b.audio().durationMs(b.book().pageSound()), recorded, 1);
  EXPECT_EQ(b.ui().MyVoice->alpha(), 1);

  b.tap(*panel.close);
  b.tap(*b.ui().playpause);
  const double began = b.now();
  EXPECT_TRUE(b.narrating());
  const auto table = wordTable(2);
  EXPECT_EQ(b.pageStash().size(), 4 * table.size());
  b.stepUntil(began + table[0].start + kFrame);
  EXPECT_EQ(b.page().b_TextBlock->text[0]->activeText->alpha(), 1);
  b.stepUntil(began + recorded + kFrame);
  EXPECT_FALSE(b.audio().isPlaying(kNarrationChannel));  // the recording has ended

  // The switch can now choose the recording, and back.
  b.tap(*b.ui().MyVoice);
  EXPECT_EQ(b.ui().MyVoice->alpha(), 0);
  EXPECT_EQ(b.ui().MyVoiceTick->alpha(), 1);
  EXPECT_TRUE(b.book().isStopped());
  b.step(kFrame);
  EXPECT_NEAR(b.audio().durationMs(b.book().pageSound()), recorded, 1);
  b.tap(*b.ui().MyVoice);
  b.step(kFrame);
  EXPECT_EQ(b.ui().MyVoice->alpha(), 1);
  EXPECT_GT(b.audio().durationMs(b.book().pageSound()), 5000);  // the narration again

  // Turning the page puts the switch back to the narrator and forgets the recording.
  b.tap(*b.ui().MyVoice);
  b.tap(*b.ui().MyVoice);
  b.swipeLeft();
  EXPECT_FALSE(b.book().ownVoice()->hasRecording());
  EXPECT_EQ(b.ui().MyVoice->alpha(), 1);
  EXPECT_EQ(b.ui().MyVoiceTick->alpha(), 0);
  b.tap(*b.ui().MyVoice);  // nothing recorded on page 3 yet
  EXPECT_EQ(b.ui().MyVoice->alpha(), 1);
}

TEST_F(DiskMicrophoneBook, CloseWithoutStopKeepsTheRecordingInItsFileAndTheNarratorPlaying) {
  BookHarness b(9);
  auto microphone = plat::makeSdlRecorder();
  b.book().useRecorder(*microphone);
  b.step(600);
  // Kept for comparison after the panel closes: a tap on stop would put the recording in the place
  // of the page sound, while closing alone leaves the narration there.
  const double narration = b.audio().durationMs(b.book().pageSound());
  b.tap(*b.ui().Recording);
  b.step(200 + kFrame);
  b.tap(*b.page().recordgroup.record);
  b.step(500 + kFrame);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  b.tap(*b.page().recordgroup.close);
  // Close has to stop the recorder itself, as no stop was tapped; otherwise recording would go on
  // behind a closed panel.
  EXPECT_FALSE(microphone->isRecording());
  const std::string file = recordingFile(b.rt().folders().temp, 9, ".aif");
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  // Opening the file proves that it has a readable header, and the frame count below that sound
  // went into it.
  ASSERT_NE(sf, nullptr);
  sf_close(sf);
  EXPECT_GT(info.frames, 0);
  EXPECT_EQ(b.audio().durationMs(b.book().pageSound()), narration);

  // The narration plays although a recording exists, since the switch has not been moved yet.
  b.tap(*b.ui().playpause);
  EXPECT_TRUE(b.narrating());
  b.tap(*b.ui().MyVoice);  // something was recorded: the switch moves to the recording
  EXPECT_EQ(b.ui().MyVoiceTick->alpha(), 1);
  EXPECT_TRUE(b.book().isStopped());
}

}  // namespace
}  // namespace app::book
