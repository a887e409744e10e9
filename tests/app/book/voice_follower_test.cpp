/*
 * Checks that page 3's word table, aligned to a recording on a worker, becomes visible only
 * through the event thread. The fixture synthesises a reading into a work folder and gives each
 * follower a post function that fills a locked queue. A test calls align, waits until the follower
 * is no longer busy, then drains the queue itself, so it can look at the state before and after
 * the handover.
 */
#include "app/book/voice_follower.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/reading_set.h"

namespace app::book {
namespace {

namespace fs = std::filesystem;

// Results handed over from the worker wait here until the test, as the event thread, runs them.
struct EventQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> queued;
  void post(std::function<void()> f) {
    std::lock_guard lock(mutex);
    queued.push_back(std::move(f));
  }
  // Swaps the queue out under the lock and runs the functions after releasing it, so one that
  // posts again does not deadlock on the mutex. Whatever it posts waits for the next call.
  void runAll() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(mutex);
      now.swap(queued);
    }
    for (auto& f : now) f();
  }
};

class VoiceFollowerTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work_);
    std::vector<std::string> names;
    for (const WordRecord& r : wordTable(3)) names.emplace_back(r.name);
    auto reading = test_support::festivalReading(test_support::readableText(names), test_support::pageWords(wordTable(3)),
                                                 "cmu_us_slt_arctic_hts", work_.string());
    // A fatal failure here makes gtest skip the test body, so no test runs without a recording.
    ASSERT_TRUE(reading);
    recording_ = (work_ / "festival_cmu_us_slt_arctic_hts.wav").string();
  }
  void TearDown() override { fs::remove_all(work_); }

  std::unique_ptr<VoiceFollower> follower() {
    return std::make_unique<VoiceFollower>(
        plat::speech::systemSpeechModel(std::string(PEBBLE_TEST_CONTENT_DIR) + "/speech/pronunciations.dict"),
        [this](std::function<void()> f) { events_.post(std::move(f)); });
  }
  void waitFor(const VoiceFollower& f) {
    // Polls at most 600 times 50 ms, which is 30 s. It leaves the queue alone, so a finished
    // result is still waiting there afterwards.
    for (int i = 0; i < 600 && f.busy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(f.busy()) << "the alignment did not end in 30 s";
  }

  // The process id keeps test processes running side by side out of each other's folders.
  fs::path work_ = fs::temp_directory_path() / ("pebble_follower_" + std::to_string(::getpid()));
  std::string recording_;
  EventQueue events_;
};

TEST_F(VoiceFollowerTest, ATableArrivesOnTheEventThreadForTheRecordingItWasMadeFrom) {
  auto f = follower();
  f->align(3, recording_);
  waitFor(*f);
  EXPECT_EQ(f->tableFor(3, recording_), nullptr) << "the result is handed over, not written from the worker";
  events_.runAll();
  const auto* followed = f->tableFor(3, recording_);
  ASSERT_NE(followed, nullptr);
  EXPECT_EQ(followed->lit().size(), wordTable(3).size());
  // Festival reads faster than the narrator: the page ends well before the narrator's 22.1 s.
  EXPECT_LT(followed->table.back().out, wordTable(3).back().out - 3000);
  // Page and recording path must both match; a table for one is not given out for the other.
  EXPECT_EQ(f->tableFor(3, recording_ + ".other"), nullptr);
  EXPECT_EQ(f->tableFor(4, recording_), nullptr);
}

TEST_F(VoiceFollowerTest, ANewRecordingOrAFailedOneLeavesNoTable) {
  auto f = follower();
  f->align(3, recording_);
  waitFor(*f);
  events_.runAll();
  ASSERT_NE(f->tableFor(3, recording_), nullptr);
  f->align(3, (work_ / "missing.aif").string());
  EXPECT_EQ(f->tableFor(3, recording_), nullptr) << "a new recording drops the old table at once";
  waitFor(*f);
  ::testing::internal::CaptureStderr();
  events_.runAll();  // the parent's line comes on the event thread, with why
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "pebblelite: the reading of page 3 cannot be followed (No such file or directory)\n");
  EXPECT_EQ(f->tableFor(3, (work_ / "missing.aif").string()), nullptr);
}

TEST_F(VoiceFollowerTest, ResultsArrivingAfterTheFollowerWentTouchNothing) {
  auto f = follower();
  f->align(3, recording_);
  waitFor(*f);
  // The worker has finished but its result is still queued, so the queued function outlives the
  // follower.
  f.reset();
  {
    // The inner scope frees the mutex before runAll, which locks it again.
    std::lock_guard lock(events_.mutex);
    ASSERT_EQ(events_.queued.size(), 1u) << "the late result was handed over";
  }
  events_.runAll();  // reaches no destroyed follower (the sanitizers would say)
  auto g = follower();
  g->align(3, recording_);
  g.reset();  // cancels and joins a running alignment
  events_.runAll();
  std::lock_guard lock(events_.mutex);
  EXPECT_TRUE(events_.queued.empty());
}

}  // namespace
}  // namespace app::book
