#include "app/booth/photobooth_scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/photos/pixel_image.h"
#include "platform/runtime/mirrored_mouse.h"
#include "platform/runtime/pointer_tracker.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "tests/app/booth/booth_fixture.h"

namespace app::booth::testing {
namespace {

using plat::Phase;

std::size_t indexIn(const plat::DisplayObject& o) { return o.parent()->indexOf(o); }

int count(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

TEST_F(BoothTest, TheSamePadItemThreeTimesPutsThreeStickersOneAboveTheOtherAtTheContentCentre) {
  open();
  const plat::Group& photos = *ui().photoGroup;
  ::testing::internal::CaptureStdout();
  plat::Image& a = addSticker(2);
  plat::Image& b = addSticker(2);
  plat::Image& c = addSticker(2);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(count(out, "image 2\n"), 3);

  ASSERT_EQ(booth().stickers().size(), 3u);
  EXPECT_NE(&a, &b);
  EXPECT_NE(&b, &c);
  for (plat::Image* s : booth().stickers()) {
    EXPECT_EQ(s->path(), "content/image/photo/img2.png");
    EXPECT_FLOAT_EQ(s->xScale(), 0.25f);
    EXPECT_FLOAT_EQ(s->yScale(), 0.25f);
    // One unit per pixel of the 204 x 204 picture, then a quarter of it.
    const plat::Bounds bounds = s->contentBounds();
    EXPECT_NEAR(bounds.width(), 51, 0.01);
    EXPECT_NEAR(bounds.height(), 51, 0.01);
    EXPECT_NEAR(centreOf(*s).x, 240, 0.01);
    EXPECT_NEAR(centreOf(*s).y, 160, 0.01);
  }
  EXPECT_LT(indexIn(*ui().trash), indexIn(a));
  EXPECT_LT(indexIn(a), indexIn(b));
  EXPECT_LT(indexIn(b), indexIn(c));
  EXPECT_EQ(indexIn(*booth().logo()), photos.numChildren() - 1);

  // Touching the bottom one leaves the order as it was.
  booth().stickers().front()->setPosition(100, 100);
  release(a);
  EXPECT_LT(indexIn(a), indexIn(b));
  EXPECT_EQ(indexIn(*booth().logo()), photos.numChildren() - 1);
}

TEST_F(BoothTest, TheLastPadItemIsReachedByScrollingTheStrip) {
  open();
  ui().scroller->setScrollX(ui().scroller->minScrollX());
  ::testing::internal::CaptureStdout();
  plat::Image& s = addSticker(35);
  EXPECT_EQ(count(::testing::internal::GetCapturedStdout(), "image 35\n"), 1);
  EXPECT_EQ(s.path(), "content/image/photo/img35.png");
}

TEST_F(BoothTest, TwoFingersPinchTheStickerAndLiftingOneLeavesADragWithoutScaling) {
  open();
  plat::Image& s = addSticker(2);
  auto ids = [this] {
    std::vector<int> v;
    for (const plat::TouchPoint& p : booth().touchPoints()) v.push_back(p.id);
    return v;
  };

  touch(Phase::Began, 1, {240, 160});
  EXPECT_EQ(ids(), std::vector<int>{1});
  EXPECT_EQ(input().focus(), &s);
  touch(Phase::Began, 2, {300, 200});  // off the sticker: the focus brings it there
  EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(s.x(), 240);  // both fingers are the new start: no jump
  EXPECT_FLOAT_EQ(s.xScale(), 0.25f);

  // The second finger moves twice as far from the first: the sticker doubles about their centroid
  // and so stays under the finger that held still.
  touch(Phase::Moved, 2, {360, 240});
  EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
  EXPECT_NEAR(s.xScale(), 0.5, 1e-4);
  EXPECT_NEAR(s.yScale(), 0.5, 1e-4);
  EXPECT_NEAR(s.x(), 240, 1e-3);
  EXPECT_NEAR(s.y(), 160, 1e-3);
  EXPECT_NEAR(s.rotation(), 0, 1e-3);
  // Mirrored about the vertical through the first finger, the second turns both fingers' angles
  // about their centroid by 180 - 2 x 33.69 degrees, at the same distances.
  touch(Phase::Moved, 2, {120, 240});
  EXPECT_NEAR(s.rotation(), 112.62, 0.01);
  EXPECT_NEAR(s.xScale(), 0.5, 1e-4);
  const float scaleAfterTurn = s.xScale(), rotationAfterTurn = s.rotation();

  touch(Phase::Ended, 2, {120, 240});
  EXPECT_TRUE(ids().empty());
  EXPECT_EQ(input().focus(), nullptr);

  // The remaining finger's moves land on the sticker under it, which follows it from where it
  // was when the other finger lifted, without a jump, a scale or a turn.
  const plat::Point start{s.x(), s.y()};
  const plat::Point onIt = centreOf(s);
  touch(Phase::Moved, 1, {onIt.x + 10, onIt.y + 10});
  EXPECT_EQ(ids(), std::vector<int>{1});
  touch(Phase::Moved, 1, {onIt.x + 25, onIt.y + 5});
  EXPECT_NEAR(s.x() - start.x, onIt.x + 25 - 240, 1e-3);
  EXPECT_NEAR(s.y() - start.y, onIt.y + 5 - 160, 1e-3);
  EXPECT_FLOAT_EQ(s.xScale(), scaleAfterTurn);
  EXPECT_FLOAT_EQ(s.rotation(), rotationAfterTurn);
  touch(Phase::Ended, 1, {onIt.x + 25, onIt.y + 5});
  EXPECT_TRUE(ids().empty());
  ASSERT_EQ(booth().stickers().size(), 1u);
}

TEST_F(BoothTest, AMouseWithTheModifierHeldPinchesAndTurnsAStickerAboutItsCentre) {
  open();
  plat::Image& s = addSticker(2);  // centred at (240, 160)
  plat::PointerTracker pointers(input());
  plat::MirroredMouse mouse(pointers, input());
  mouse.down(250, 160, true);
  EXPECT_EQ(booth().touchPoints().size(), 2u);
  mouse.move(240, 180, true);  // twice as far from the centre, a quarter turn clockwise
  EXPECT_NEAR(s.xScale(), 0.5, 1e-4);
  EXPECT_NEAR(s.rotation(), 90, 1e-3);
  EXPECT_NEAR(s.x(), 240, 1e-3);
  EXPECT_NEAR(s.y(), 160, 1e-3);
  mouse.up(240, 180);
  EXPECT_TRUE(booth().touchPoints().empty());
  EXPECT_EQ(booth().stickers().size(), 1u);
}

TEST_F(BoothTest, AStickerGoesInTheTrashWhenLetGoOverItOrWithItsMiddleOnIt) {
  open();
  const plat::Bounds t = ui().trash->contentBounds();
  const plat::Point trashMiddle{(t.xMin + t.xMax) / 2, (t.yMin + t.yMax) / 2};
  struct Case {
    const char* where;
    plat::Point middle;  // where the sticker's middle goes
    float scale, turn;   // its size (the pad's quarter is 0.25) and rotation
    plat::Point finger;  // where a finger goes down on it and lifts, from its middle
    bool deleted;
  };
  const Case cases[] = {
      {"its middle just inside the trash's corner", {t.xMin + 1, t.yMin + 1}, 0.25f, 0, {0, 0}, true},
      {"the finger lifted over the trash, its middle off it", {t.xMin - 15, trashMiddle.y}, 0.25f, 0, {17, 0}, true},
      {"its box a unit over the trash's corner", {t.xMin + 1 - 25.5f, t.yMin + 1 - 25.5f}, 0.25f, 0, {0, 0}, false},
      {"grown until its box covers the trash", {trashMiddle.x - 150, trashMiddle.y}, 2, 0, {0, 0}, false},
      {"turned until its box reaches the trash", {t.xMin - 30, trashMiddle.y}, 0.5f, 45, {-10, 0}, false},
      {"well away", {t.xMin - 60, t.yMax}, 0.25f, 0, {0, 0}, false},
  };
  std::vector<plat::Image*> kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    plat::Image& s = addSticker(2);
    s.setScale(c.scale, c.scale);
    s.setRotation(c.turn);
    s.setPosition(c.middle.x, c.middle.y);
    if (!c.deleted) {
      ASSERT_TRUE(plat::overlapsStrictly(s.contentBounds(), t) || c.middle.x < t.xMin - 50);
    }
    const unsigned long serial = s.serial();
    const plat::Point at{c.middle.x + c.finger.x, c.middle.y + c.finger.y};
    touch(Phase::Began, 1, at);
    touch(Phase::Ended, 1, at);
    EXPECT_EQ(plat::liveObject(serial) == nullptr, c.deleted);
    if (!c.deleted) kept.push_back(&s);
    EXPECT_EQ(booth().stickers(), kept);
  }
  // A touch that is cancelled over the trash was never let go there.
  plat::Image& cancelled = addSticker(2);
  cancelled.setPosition(trashMiddle.x, trashMiddle.y);
  touch(Phase::Began, 1, trashMiddle);
  touch(Phase::Cancelled, 1, trashMiddle);
  kept.push_back(&cancelled);
  EXPECT_EQ(booth().stickers(), kept);
  // The stickers kept lie over the trash; put them aside, small, for the taps on it below.
  for (plat::Image* k : kept) {
    k->setScale(0.25f, 0.25f);
    k->setRotation(0);
    k->setPosition(trashMiddle.x - 200, trashMiddle.y);
  }

  // A trash tap clears exactly the stickers still there; the backing, logo and controls stay.
  tap(*ui().trash);
  EXPECT_TRUE(booth().stickers().empty());
  const char* const order[] = {"Bg", "HomeButton", "AudioIcon", "trash", "logo"};
  ASSERT_EQ(ui().photoGroup->numChildren(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(ui().photoGroup->child(i).name(), order[i]);
  // And on an empty picture it changes nothing.
  tap(*ui().trash);
  EXPECT_EQ(ui().photoGroup->numChildren(), 5u);
  EXPECT_EQ(app_->scene(), kBoothScene);
}

class BoothPictures : public BoothTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(pictures());
    ASSERT_TRUE(plat::savePngAtomically(solid(40, 10, 0xCC2020FF), pictures() + "/wide.png"));
  }
  static plat::PixelImage solid(int w, int h, std::uint32_t rgba) {
    plat::PixelImage img{w, h, {}};
    img.rgba.assign(static_cast<std::size_t>(w * h), rgba);
    return img;
  }
  void showPopup() {
    tap(*ui().camera);
    waitMs(kPopupMs + 2 * kFrame);
    ASSERT_EQ(ui().CameraPopup->y(), ui().CameraPopup->oldY);
  }
  // The popup's library choice, then the first thumbnail (or the cancel button) in the gallery.
  void pickFromLibrary(bool cancel = false) {
    showPopup();
    tap(*ui().CameraPopup->library);
    plat::DisplayObject* choice = findNamed(app_->rt->stage(), cancel ? "cancel" : "thumb1");
    ASSERT_NE(choice, nullptr);
    tap(*choice);
    // The photo decodes on a worker: frames go by until the picker has answered and gone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do waitMs(kFrame);
    while (findNamed(app_->rt->stage(), "modalPicker") && std::chrono::steady_clock::now() < end);
    waitMs(kFrame);
  }
  bool popupHidden() { return ui().CameraPopup->y() == ui().CameraPopup->oldY2 && ui().CameraPopup->alpha() == 0; }
};

TEST_F(BoothPictures, APickedPhotoReplacesTheOldOneStretchedOverTheWorkAreaBelowTheStickers) {
  open();
  plat::Image& sticker = addSticker(5);
  pickFromLibrary();
  plat::Image* first = booth().photo();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pixels()->width, 40);
  waitMs(kPopupMs + 2 * kFrame);
  EXPECT_TRUE(popupHidden());

  ASSERT_TRUE(plat::savePngAtomically(solid(10, 30, 0x2020CCFF), pictures() + "/tall.png"));
  std::filesystem::last_write_time(pictures() + "/tall.png",
                                   std::filesystem::last_write_time(pictures() + "/wide.png") + std::chrono::seconds(5));
  const unsigned long firstSerial = first->serial();
  pickFromLibrary();
  plat::Image* photo = booth().photo();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(plat::liveObject(firstSerial), nullptr);
  EXPECT_EQ(photo->pixels()->width, 10);  // the newest picture comes first
  EXPECT_EQ(photo->name(), "Capture");
  const plat::Bounds b = photo->contentBounds();
  EXPECT_NEAR(b.width(), 378.18, 0.01);
  EXPECT_NEAR(b.height(), 238.37, 0.01);
  EXPECT_NEAR(centreOf(*photo).x, centreOf(*booth().backing()).x, 0.01);
  EXPECT_NEAR(centreOf(*photo).y, centreOf(*booth().backing()).y, 0.01);
  EXPECT_EQ(indexIn(*photo), indexIn(*booth().backing()) + 1);
  EXPECT_LT(indexIn(*photo), indexIn(*ui().controls.HomeButton));
  EXPECT_LT(indexIn(*photo), indexIn(sticker));
  int captures = 0;
  for (std::size_t i = 0; i < ui().photoGroup->numChildren(); ++i) captures += ui().photoGroup->child(i).name() == "Capture";
  EXPECT_EQ(captures, 1);
  // The photo takes no touches: a finger on it away from the sticker reaches nothing.
  touch(Phase::Began, 1, {b.xMin + 20, b.yMax - 20});
  EXPECT_EQ(input().touchOwner(1), nullptr);
  touch(Phase::Ended, 1, {b.xMin + 20, b.yMax - 20});

  // A cancelled pick keeps the photo and still hides the popup.
  waitMs(kPopupMs + 2 * kFrame);
  pickFromLibrary(true);
  EXPECT_EQ(booth().photo(), photo);
  waitMs(kPopupMs + 2 * kFrame);
  EXPECT_TRUE(popupHidden());

  tap(*ui().trash);
  EXPECT_EQ(booth().photo(), nullptr);
  EXPECT_TRUE(booth().stickers().empty());
}

TEST_F(BoothPictures, TheCameraChoiceWithoutACameraDoesNothingAndThePopupStaysShown) {
  open();
  ASSERT_FALSE(app_->rt->camera().available());
  showPopup();
  const std::size_t onStage = app_->rt->stage().numChildren();
  tap(*ui().CameraPopup->camera);
  waitMs(kPopupMs + 2 * kFrame);
  EXPECT_EQ(app_->rt->stage().numChildren(), onStage);
  EXPECT_EQ(findNamed(app_->rt->stage(), "modalPicker"), nullptr);
  EXPECT_EQ(ui().CameraPopup->y(), ui().CameraPopup->oldY);
  EXPECT_EQ(ui().CameraPopup->alpha(), 1);
  EXPECT_EQ(booth().photo(), nullptr);

  // A tap on the button while the popup moves always sends it towards hidden.
  tap(*ui().camera);
  waitMs(100);
  tap(*ui().camera);
  waitMs(kPopupMs + 2 * kFrame);
  EXPECT_TRUE(popupHidden());
  tap(*ui().camera);
  waitMs(100);
  tap(*ui().camera);
  waitMs(kPopupMs + 2 * kFrame);
  EXPECT_TRUE(popupHidden());
}

TEST_F(BoothTest, MultitouchGoesOnWithTheBoothAndStaysOnAndTheNextVisitStartsEmpty) {
  open();
  addSticker(1);
  ASSERT_EQ(booth().stickers().size(), 1u);
  tap(*ui().camera);
  waitMs(kPopupMs + 2 * kFrame);
  EXPECT_TRUE(input().multitouch());

  tap(*ui().controls.HomeButton);
  app_->settle();
  ASSERT_EQ(app_->scene(), kMenuScene);
  EXPECT_TRUE(input().multitouch());

  enterBooth();
  EXPECT_TRUE(booth().stickers().empty());
  EXPECT_EQ(booth().photo(), nullptr);
  EXPECT_EQ(ui().CameraPopup->y(), ui().CameraPopup->oldY2);
  EXPECT_EQ(ui().CameraPopup->alpha(), 0);
  EXPECT_EQ(ui().photoGroup->numChildren(), 5u);
  tap(*ui().controls.HomeButton);
  app_->settle();
  EXPECT_TRUE(input().multitouch());
}

TEST(BoothMultitouch, IsOffUntilTheBoothIsFirstCreated) {
  TempFolder docs("booth-mt");
  AppHarness app(docs.str(), {"iPhone1,1", 480, 320});
  app.start();
  EXPECT_FALSE(app.rt->input().multitouch());
  ASSERT_TRUE(app.rt->scenes().gotoScene(kBoothScene, plat::Effect::SlideLeft));
  EXPECT_TRUE(app.rt->input().multitouch());  // at creation, before the slide has ended
}

}  // namespace
}  // namespace app::booth::testing
