/*
 * Drives the camera picker from opening to answer with a fake frame source, then checks the cases
 * without a camera and the conversion of raw RGB rows. A test hands a frame to the fake, a worker
 * reads it, and the result reaches the stage through the fixture's deferred queue. Two clocks are
 * in play: advance() moves the virtual one that fires the picker's timers, while
 * runDeferredUntil() waits in real time for the workers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <filesystem>

#include "platform/display/shapes.h"
#include "platform/media/camera/camera.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/overlay/picker_fixture.h"
#include "platform/media/camera/v4l2/v4l2_frame_source.h"

namespace plat {
namespace {

using mediatest::Answers;

// Frames the test hands in one by one; counts how many sources are open. Workers read it.
struct FakeCamera {
  std::mutex mutex;
  std::deque<std::shared_ptr<PixelImage>> frames;
  std::atomic<int> open{0};
  std::atomic<bool> gone{false};  // a camera refused or unplugged: no frame will come
  struct Source : FrameSource {
    FakeCamera& cam;
    explicit Source(FakeCamera& c) : cam(c) { ++cam.open; }
    ~Source() override { --cam.open; }
    std::shared_ptr<PixelImage> nextFrame() override {
      std::lock_guard<std::mutex> lock(cam.mutex);
      // Null only means nothing new yet, and the picker keeps its last frame; ended() is what says
      // that no more will come.
      if (cam.frames.empty()) return nullptr;
      auto f = cam.frames.front();
      cam.frames.pop_front();
      return f;
    }
    bool ended() const override { return cam.gone; }
  };
  FrameSourceOpener opener() {
    return [this] { return Result<std::unique_ptr<FrameSource>>(std::make_unique<Source>(*this)); };
  }
  void hand(std::shared_ptr<PixelImage> f) {
    std::lock_guard<std::mutex> lock(mutex);
    // Replaces whatever is still waiting, so at most one frame is queued and a slow reader gets
    // the newest.
    frames = {std::move(f)};
  }
  std::size_t waiting() {
    std::lock_guard<std::mutex> lock(mutex);
    return frames.size();
  }
};

std::shared_ptr<PixelImage> frame(int w, int h, std::uint8_t blue) {
  return std::make_shared<PixelImage>(mediatest::gradient(w, h, blue));
}

// Null while no preview image is on the stage. The pointer owns nothing: use it at once, to
// compare identity or read the size.
const PixelImage* shownPreview(mediatest::PickerStage& s) {
  auto* img = dynamic_cast<Image*>(mediatest::PickerStage::find(s.stage, "preview"));
  return img ? img->pixels().get() : nullptr;
}

class CameraPicker : public ::testing::Test {
 protected:
  mediatest::PickerStage s;
  FakeCamera fake;
  // Built after the stage and the fake, so it is destroyed before them. The host comes from a
  // lambda, which lets a test change pixelsPerUnit between picks.
  std::unique_ptr<Camera> camera = makeCamera(fake.opener(), [this] { return s.host(); });
  Answers answers;
};

TEST_F(CameraPicker, PreviewFollowsTheSourceAndTheShutterTakesTheFrameOnShow) {
  EXPECT_TRUE(camera->available());
  EXPECT_EQ(fake.open, 0);  // asking does not keep the camera open
  auto first = frame(64, 48, 1), second = frame(64, 48, 2), third = frame(64, 48, 3);
  fake.hand(first);
  camera->pick(answers.record());
  EXPECT_EQ(fake.open, 1);
  ASSERT_TRUE(s.runDeferredUntil([&] { return shownPreview(s) == first.get(); }));
  fake.hand(second);
  s.advance(50);
  ASSERT_TRUE(s.runDeferredUntil([&] { return shownPreview(s) == second.get(); }));
  s.advance(50);  // no new frame: the last one stays
  // A condition that never holds: this just runs deferred work for 50 real milliseconds, giving a
  // stray frame time to show up.
  s.runDeferredUntil([&] { return false; }, 50);
  EXPECT_EQ(shownPreview(s), second.get());
  ASSERT_TRUE(s.tapOn("shutter"));
  ASSERT_TRUE(s.runDeferredUntil([&] { return fake.open == 0; }));  // the camera is let go
  fake.hand(third);
  s.advance(100);
  s.runDeferredUntil([&] { return false; }, 50);
  EXPECT_EQ(fake.waiting(), 1u);  // and no longer read
  ASSERT_EQ(answers.calls, 1);
  // Compares pointers: a frame that needed no scaling is handed over as the same object, not as a
  // copy.
  EXPECT_EQ(answers.last, second);
  EXPECT_EQ(s.stage.numChildren(), 0u);
}

TEST_F(CameraPicker, LargeFramesAreScaledOnAWorkerToThePreviewsPixels) {
  struct Case {
    float pixelsPerUnit;
    int w, h, wantW, wantH;
  };
  // The preview box is 0.8 x 0.72 of the 480 x 320 content area: 384 x 230.4 units.
  const Case cases[] = {{1, 1920, 1080, 384, 216}, {2, 1920, 1080, 768, 432}, {1, 320, 200, 320, 200}, {1, 320, 240, 308, 231}};
  // The smaller of the two ratios decides, and frames are never enlarged. For 320 x 240 the height
  // limits: 230.4 / 240 = 0.96 gives 307.2 x 230.4, rounded up to 308 x 231. At 2 pixels per unit
  // the box is 768 x 460.8, so 1920 x 1080 shrinks by 0.4 to 768 x 432.
  for (const Case& c : cases) {
    s.pixelsPerUnit = c.pixelsPerUnit;
    Answers a;
    fake.hand(frame(c.w, c.h, 7));
    camera->pick(a.record());
    ASSERT_TRUE(s.runDeferredUntil([&] { return shownPreview(s) != nullptr; }));
    EXPECT_EQ(shownPreview(s)->width, c.wantW) << c.w << " at " << c.pixelsPerUnit;
    EXPECT_EQ(shownPreview(s)->height, c.wantH) << c.w << " at " << c.pixelsPerUnit;
    // Blue sits in bits 8 to 15 and is the same in every pixel of the gradient, so scaling must
    // leave it at 7.
    EXPECT_EQ((shownPreview(s)->at(0, 0) >> 8) & 0xFF, 7u);
    ASSERT_TRUE(s.tapOn("shutter"));
    // The recorder points at this round's answers, so the pick has to finish before they go out of
    // scope.
    ASSERT_TRUE(s.runDeferredUntil([&] { return a.calls == 1; }));
    ASSERT_NE(a.last, nullptr);
    EXPECT_EQ(a.last->width, c.wantW);
  }
}

TEST_F(CameraPicker, ShutterBeforeAnyFrameWaitsAndCancelAnswersNone) {
  camera->pick(answers.record());
  ASSERT_TRUE(s.tapOn("shutter"));
  s.runDeferred();
  EXPECT_EQ(answers.calls, 0);
  ASSERT_TRUE(s.tapOn("cancel"));
  s.runDeferred();
  EXPECT_EQ(answers.calls, 1);
  EXPECT_EQ(answers.last, nullptr);
  EXPECT_EQ(fake.open, 0);
}

TEST_F(CameraPicker, ACameraThatGoesAwayClosesThePickerWithNone) {
  fake.hand(frame(64, 48, 1));
  camera->pick(answers.record());
  ASSERT_TRUE(s.runDeferredUntil([&] { return shownPreview(s) != nullptr; }));
  fake.gone = true;  // as a browser does when the camera is refused after the picker opened
  s.advance(50);
  ASSERT_TRUE(s.runDeferredUntil([&] { return answers.calls == 1; }));
  // None is answered even though a frame was on show: only the shutter takes a picture.
  EXPECT_EQ(answers.last, nullptr);
  ASSERT_TRUE(s.runDeferredUntil([&] { return fake.open == 0; }));
  EXPECT_EQ(s.stage.numChildren(), 0u);
}

TEST(NoCamera, IsNotAvailableAndAnswersNone) {
  std::vector<std::unique_ptr<Camera>> cameras;
  cameras.push_back(makeNoCamera());
  bool anyDevice = false;
  // With a video device present the outcome would depend on the machine, so the real camera joins
  // only when none of the 64 paths exists.
  for (int i = 0; i < 64; ++i) anyDevice = anyDevice || std::filesystem::exists("/dev/video" + std::to_string(i));
  if (!anyDevice) cameras.push_back(makeV4l2Camera());  // no device on this machine: the same
  for (auto& camera : cameras) {
    EXPECT_FALSE(camera->available());
    Answers answers;
    ::testing::internal::CaptureStderr();
    camera->pick(answers.record());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "pebblelite: the camera does not open (there is no camera)\n");
    // The answer arrives inside pick() itself, with no deferred work to run.
    EXPECT_EQ(answers.calls, 1);
    EXPECT_EQ(answers.last, nullptr);
  }
}

TEST(V4l2Frames, PackedRgbRowsBecomeOpaquePixels) {
  // 2 x 2, rows padded to 8 bytes as drivers do.
  const std::uint8_t data[] = {0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0, 0xEE, 0xEE,
                               0x01, 0x02, 0x03, 0xFF, 0x00, 0x7F, 0xEE, 0xEE};
  // Two pixels take 6 bytes, but the stride is 8, so the second row must be read from byte 8 and
  // the padding skipped.
  PixelImage img = rgb24ToPixels(data, 2, 2, 8);
  EXPECT_EQ(img.rgba, (std::vector<std::uint32_t>{0x102030FF, 0xA0B0C0FF, 0x010203FF, 0xFF007FFF}));
  EXPECT_EQ(openV4l2FrameSource("/dev/null").reason(), "/dev/null is not a capture device");
}

}  // namespace
}  // namespace plat
