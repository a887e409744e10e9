// The gallery over a phone's camera roll in the running app: 120 photos in every format a phone
// or browser saves, some broken, opened, filled in and picked from with the event loop going.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <filesystem>

#include "platform/display/widgets.h"
#include "platform/media/camera/camera.h"
#include "platform/media/photos/photo_library.h"
#include "platform/media/photos/photo_samples.h"
#include "platform/media/overlay/picker_fixture.h"
#include "support/headless_runtime.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;
using mediatest::PickerStage;

class CameraRoll : public ::testing::Test {
 protected:
  void SetUp() override {
    roll = mediatest::cameraRoll(std::filesystem::path(PEBBLE_BINARY).parent_path().string());
    ASSERT_EQ(roll.size(), 120u);
    app.rt().start();
    frame();  // the renderer's first frame sets up its backend: not the gallery's doing
    longestMs = 0;
  }
  // One turn of the loop (a frame), timed: the longest is how long the event thread was held.
  // Its own processor time is what counts: on a loaded machine the wall clock also counts the
  // other processes and the software rasteriser's threads, which hold nothing of ours.
  static double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  }
  void frame() {
    const double t0 = threadMs();
    app.rt().step(1000.0 / 60);
    longestMs = std::max(longestMs, threadMs() - t0);
  }
  bool framesUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() > end) return false;
      frame();
    }
    return true;
  }
  std::string tileState(int n) {
    auto* tile = dynamic_cast<Group*>(PickerStage::find(app.rt().stage(), "thumb" + std::to_string(n)));
    if (!tile) return "missing";
    if (PickerStage::find(*tile, "thumbnail")) return "thumbnail";
    if (PickerStage::find(*tile, "unreadable")) return "unreadable";
    return "";
  }
  void open(mediatest::Answers& answers) {
    const double t0 = threadMs();
    library.pick(runtimeModalHost(), answers.record(), 378.18f, 238.37f);
    longestMs = std::max(longestMs, threadMs() - t0);
    frame();
  }
  void tap(int n) {
    DisplayObject* tile = PickerStage::find(app.rt().stage(), "thumb" + std::to_string(n));
    auto* view = dynamic_cast<ScrollView*>(PickerStage::find(app.rt().stage(), "gallery"));
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(view, nullptr);
    view->setScrollX(view->width() / 2 - tile->x());  // a child's finger scrolls it into view first
    frame();
    const Bounds b = tile->contentBounds();
    app.rt().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }

  testsupport::HeadlessRuntime app;
  std::vector<mediatest::FolderPhoto> roll;
  PhotoLibrary library{std::filesystem::path(PEBBLE_BINARY).parent_path().string() + "/camera-roll", app.folder().file("cache")};
  double longestMs = 0;
};

TEST_F(CameraRoll, FillsInWithoutHoldingTheEventThreadMarksBrokenFilesAndPicksEveryPhotoUpright) {
  const auto listed = library.list().valueOr({});
  ASSERT_EQ(listed.size(), 120u);
  for (std::size_t i = 0; i < listed.size(); ++i) ASSERT_EQ(listed[i], roll[i].path) << "newest first";

  mediatest::Answers first;
  open(first);
  for (int n = 1; n <= 120; ++n) ASSERT_NE(tileState(n), "missing") << n;
  ASSERT_TRUE(framesUntil([&] {
    for (int n = 1; n <= 120; ++n)
      if (tileState(n).empty()) return false;
    return true;
  }));
  for (int n = 1; n <= 120; ++n)
    EXPECT_EQ(tileState(n), roll[n - 1].readable ? "thumbnail" : "unreadable") << roll[n - 1].path;
  EXPECT_LT(longestMs, 50.0) << "the event thread was held";
  ASSERT_TRUE(PickerStage::find(app.rt().stage(), "cancel"));
  Bounds cancel = PickerStage::find(app.rt().stage(), "cancel")->contentBounds();
  app.rt().input().tap((cancel.xMin + cancel.xMax) / 2, (cancel.yMin + cancel.yMax) / 2);
  ASSERT_TRUE(framesUntil([&] { return first.calls == 1; }));

  // One photo of every orientation, then HEIC, WebP and the 7000 x 7000 PNG; reopened each
  // time, from the kept thumbnails.
  std::vector<int> picks;
  for (int o = 1; o <= 8; ++o) picks.push_back(o);  // tiles 1 to 8 are orientations 1 to 8
  picks.insert(picks.end(), {97, 105, 113});
  for (int n : picks) {
    longestMs = 0;
    mediatest::Answers answers;
    open(answers);
    tap(n);
    ASSERT_TRUE(framesUntil([&] { return answers.calls > 0; })) << roll[n - 1].path;
    ASSERT_NE(answers.last, nullptr) << roll[n - 1].path;
    EXPECT_EQ(mediatest::uprightProblem(*answers.last), "") << roll[n - 1].path << " orientation " << roll[n - 1].orientation;
    EXPECT_LE(answers.last->width, 379) << roll[n - 1].path;  // its shown size at this content scale
    EXPECT_LE(answers.last->height, 239) << roll[n - 1].path;
    EXPECT_LT(longestMs, 50.0) << roll[n - 1].path;
  }
}

}  // namespace
}  // namespace plat
