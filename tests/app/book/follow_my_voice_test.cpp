// The book lighting the words where the child's own recording says them, with the choice on:
// a reading recorded through SDL's disk microphone, aligned on its worker, then played back.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/book/recording.h"
#include "platform/media/recorder/recorder.h"
#include "tests/app/book/book_harness.h"
#include "tests/platform/audio/test_sounds.h"
#include "tests/support/reading_set.h"

namespace app::book {
namespace {

using testing::BookHarness;
using testing::kFrame;

constexpr int kPage = 3;
constexpr double kChildTempo = 1.5;  // the child reads faster than the narrator

class FollowMyVoiceBook : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already open in this process with another driver";
    std::vector<std::string> names;
    for (const WordRecord& r : wordTable(kPage)) names.emplace_back(r.name);
    reading_ = test_support::festivalReading(test_support::readableText(names), test_support::pageWords(wordTable(kPage)),
                                             "cmu_us_slt_arctic_hts", dir_.path.string());
    ASSERT_TRUE(reading_);
    useReading(*reading_);
  }

  // What the disk microphone hears: the reading, kChildTempo times as fast.
  void useReading(const test_support::SpokenPage& reading) {
    // The disk microphone replays raw 16-bit mono at the recorder's rate, in real time.
    const std::string spoken = (dir_.path / "spoken.raw").string();
    testsounds::writeRaw(spoken, reading.samples);
    raw_ = (dir_.path / "child.raw").string();
    const std::string sox = "sox -R -t raw -r 16000 -c 1 -b 16 -e signed '" + spoken +
                            "' -r 44100 -c 1 -b 16 -e signed -t raw '" + raw_ + "' tempo -s " +
                            std::to_string(kChildTempo) + " 2>/dev/null";
    ASSERT_EQ(std::system(sox.c_str()), 0);
    childStarts_ = reading.starts;
    for (auto& s : childStarts_)
      if (s) *s /= kChildTempo;
    readingMs_ = 1000.0 * static_cast<double>(std::filesystem::file_size(raw_)) / 2 / 44100;
    microphone_.reset();
    microphone_.emplace(raw_);
  }

  // The book's dump, as --events would write it.
  plat::Json dump(BookHarness& b) {
    const std::string path = (dir_.path / "dump.json").string();
    if (!b.rt().writeDump(path)) return nullptr;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return plat::decodeJson(text.str()).valueOr(nullptr);
  }

  // Records the child's whole reading through the panel and waits for its alignment.
  bool recordAndAlign(BookHarness& b, plat::Recorder& microphone) {
    b.book().useRecorder(microphone);
    b.tap(*b.ui().Recording);
    b.step(200 + kFrame);
    const RecordGroup& panel = b.page().recordgroup;
    b.tap(*panel.record);
    b.step(500 + kFrame);
    if (!b.book().ownVoice()->hasRecording()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(readingMs_) + 300));
    b.tap(*panel.record);
    b.tap(*panel.close);
    const std::string file = recordingFile(b.rt().folders().temp, kPage, ".aif");
    for (int i = 0; i < 600; ++i) {
      b.step(kFrame);  // hands the worker's result to the book
      if (b.book().ownVoice()->readingTimes(kPage, file).data() != wordTable(kPage).data()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  testsounds::TempDir dir_;
  std::optional<test_support::SpokenPage> reading_;
  std::string raw_;
  std::optional<testsounds::DiskMicrophone> microphone_;
  std::vector<std::optional<double>> childStarts_;
  double readingMs_ = 0;
};

TEST_F(FollowMyVoiceBook, AWordLightsWhenTheChildSaysItNotWhenTheNarratorWould) {
  BookHarness b(kPage, {"iPhone1,1", 480, 320}, R"("followMyVoice":true)");
  auto microphone = plat::makeSdlRecorder();
  ASSERT_TRUE(b.stepUntilNarrating());
  ASSERT_TRUE(recordAndAlign(b, *microphone)) << "no aligned table within 30 s";

  b.tap(*b.ui().MyVoice);  // the child's reading chosen
  ASSERT_EQ(b.ui().MyVoiceTick->alpha(), 1);
  b.step(kFrame);
  b.tap(*b.ui().playpause);
  const auto began = b.stepUntilNarrating();
  ASSERT_TRUE(began);
  ASSERT_EQ(b.audio().channelFile(kNarrationChannel), recordingFile(b.rt().folders().temp, kPage, ".aif"));

  // A word well into the page, said by the child long before the narrator's time for it.
  const auto narrator = wordTable(kPage);
  const size_t k = 24;
  ASSERT_TRUE(childStarts_[k]);
  ASSERT_GT(narrator[k].start - *childStarts_[k], 2000);
  const auto& word = b.page().b_TextBlock->text[k];
  b.stepUntil(*began + *childStarts_[k] + 60);
  EXPECT_EQ(word->activeText->alpha(), 1) << "not lit while the child says it";
  b.stepUntil(*began + narrator[k].start + 60);
  EXPECT_EQ(word->activeText->alpha(), 0) << "lit at the narrator's time";
}

TEST_F(FollowMyVoiceBook, TheDumpSaysTheTableIsPartlyAlignedWhereAWordWasNotHeard) {
  // The child mouths one word of the page without a sound.
  useReading(test_support::withWordSilenced(*reading_, 24));
  BookHarness b(kPage, {"iPhone1,1", 480, 320}, R"("followMyVoice":true)");
  auto microphone = plat::makeSdlRecorder();
  ASSERT_TRUE(b.stepUntilNarrating());
  EXPECT_EQ(dump(b)["state"]["reading"]["timing"], "narrator");
  ASSERT_TRUE(recordAndAlign(b, *microphone)) << "no aligned table within 30 s";
  b.tap(*b.ui().MyVoice);
  for (int i = 0; i < 100 && b.book().soundLoading(); ++i) b.step(kFrame);
  EXPECT_EQ(dump(b)["state"]["reading"]["timing"], "partly aligned");
  // The word not heard still lights, in its gap, between the words heard around it.
  const auto times = b.book().ownVoice()->readingTimes(kPage, recordingFile(b.rt().folders().temp, kPage, ".aif"));
  ASSERT_EQ(times.size(), wordTable(kPage).size());
  EXPECT_GT(times[24].start, times[23].start);
  EXPECT_LT(times[24].start, times[25].start);
  // Touched now (the reading stands stopped), a word is said from the child's recording.
  b.tap(*b.page().b_TextBlock->text[30]);
  b.step(kFrame);
  const auto part = b.audio().partMs(WordTouch::kChannel);
  ASSERT_TRUE(part) << "the touched word is not sounding";
  EXPECT_EQ(b.audio().channelFile(WordTouch::kChannel), recordingFile(b.rt().folders().temp, kPage, ".aif"));
  EXPECT_NEAR(part->first, times[30].start, 30);
  EXPECT_NEAR(part->second, times[30].out, 30);
  b.tap(*b.ui().MyVoice);  // back to the narrator
  for (int i = 0; i < 100 && b.book().soundLoading(); ++i) b.step(kFrame);
  EXPECT_EQ(dump(b)["state"]["reading"]["timing"], "narrator");
}

TEST_F(FollowMyVoiceBook, WithTheChoiceOffTheNarratorsTimesLightTheChildsReading) {
  BookHarness b(kPage);
  auto microphone = plat::makeSdlRecorder();
  ASSERT_TRUE(b.stepUntilNarrating());
  b.book().useRecorder(*microphone);
  b.tap(*b.ui().Recording);
  b.step(200 + kFrame);
  b.tap(*b.page().recordgroup.record);
  b.step(500 + kFrame);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  b.tap(*b.page().recordgroup.record);
  b.tap(*b.page().recordgroup.close);
  const std::string file = recordingFile(b.rt().folders().temp, kPage, ".aif");
  EXPECT_EQ(b.book().ownVoice()->readingTimes(kPage, file).data(), wordTable(kPage).data());
}

}  // namespace
}  // namespace app::book
