#include "platform/media/gallery_picker.h"

#include <gtest/gtest.h>

#include "platform/display/shapes.h"
#include "platform/input/events.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/picker_fixture.h"
#include "support/headless_runtime.h"

namespace plat {
namespace {

using mediatest::Answers;
using mediatest::TempDir;

class GalleryPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x11), dir.file("wide.png")));
    mediatest::writeBytes(dir.file("broken.png"), "not a picture");
    ASSERT_TRUE(savePngAtomically(mediatest::gradient(10, 30, 0x22), dir.file("tall.png")));
    below = s.stage.add<Rect>(480, 320);
    below->setPosition(240, 160);
    below->onTap([this](const TapEvent&) { return ++tapsBelow, true; });
    files = {dir.file("wide.png"), dir.file("broken.png"), dir.file("tall.png")};
  }
  TempDir dir;
  mediatest::PickerStage s;
  Rect* below = nullptr;
  int tapsBelow = 0;
  std::vector<std::string> files;
  Answers answers;
};

TEST_F(GalleryPicker, ShowsWhatDecodesAndATapPicksThatPicture) {
  showGallery(s.host(), files, answers.record());
  EXPECT_NE(s.find(s.stage, "thumb1"), nullptr);
  EXPECT_NE(s.find(s.stage, "thumb2"), nullptr);
  EXPECT_EQ(s.find(s.stage, "thumb3"), nullptr);  // the broken file is left out
  s.input.tap(5, 315);                             // over the screen below, outside the grid
  EXPECT_EQ(tapsBelow, 0);

  ASSERT_TRUE(s.tapOn("thumb2"));
  EXPECT_EQ(answers.calls, 0);  // answered on the next turn of the loop
  ASSERT_TRUE(s.tapOn("thumb1"));  // the picker is out of the way at once: the screen takes it
  EXPECT_EQ(tapsBelow, 1);
  s.runDeferred();
  ASSERT_EQ(answers.calls, 1);
  ASSERT_NE(answers.last, nullptr);
  EXPECT_EQ(answers.last->width, 10);
  EXPECT_EQ(answers.last->height, 30);
  EXPECT_EQ((answers.last->at(0, 0) >> 8) & 0xFF, 0x22u);
  EXPECT_EQ(s.stage.numChildren(), 1u);  // the overlay is gone
}

TEST_F(GalleryPicker, CancelAndBackAnswerWithNone) {
  struct Case {
    const char* how;
    std::function<void(mediatest::PickerStage&)> act;
  };
  const Case cases[] = {
      {"cancel button", [](mediatest::PickerStage& st) { st.input.tap(480 - 28, 28); }},
      {"back key", [](mediatest::PickerStage& st) {
         st.input.key({"back", true});
         st.input.key({"back", false});
       }},
  };
  for (const auto& c : cases) {
    Answers a;
    showGallery(s.host(), files, a.record());
    c.act(s);
    s.runDeferred();
    EXPECT_EQ(a.calls, 1) << c.how;
    EXPECT_EQ(a.last, nullptr) << c.how;
    EXPECT_EQ(s.stage.numChildren(), 1u) << c.how;
    c.act(s);
    s.runDeferred();
    EXPECT_EQ(a.calls, 1) << c.how;
  }
}

TEST_F(GalleryPicker, AnEmptyLibraryStillCancels) {
  showGallery(s.host(), {}, answers.record());
  EXPECT_EQ(s.find(s.stage, "thumb1"), nullptr);
  ASSERT_TRUE(s.tapOn("cancel"));
  s.runDeferred();
  EXPECT_EQ(answers.calls, 1);
  EXPECT_EQ(answers.last, nullptr);
}

TEST(GalleryInTheApp, ThePhotoLibraryPicksThroughTheRunningApp) {
  testsupport::HeadlessRuntime app;
  Runtime& rt = app.rt();
  rt.start();
  ASSERT_TRUE(rt.photos().save(mediatest::gradient(30, 30, 0x33)));
  Answers answers;
  rt.photos().pick(answers.record());
  rt.step(20);
  DisplayObject* thumb = mediatest::PickerStage::find(rt.stage(), "thumb1");
  ASSERT_NE(thumb, nullptr);
  Bounds b = thumb->contentBounds();
  rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  rt.step(50);
  ASSERT_EQ(answers.calls, 1);
  ASSERT_NE(answers.last, nullptr);
  EXPECT_EQ(answers.last->width, 30);
  EXPECT_EQ(mediatest::PickerStage::find(rt.stage(), "modalPicker"), nullptr);
}

}  // namespace
}  // namespace plat
