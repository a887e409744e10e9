// The colouring screen's layout: placements on narrow and wide areas, the palette, the mask and
// the size slider's widths.

#include "app/colouring/colouring_ui.h"

#include <gtest/gtest.h>

#include <array>

#include "app/shell/globals.h"
#include "tests/app/colouring/colouring_fixture.h"

namespace app::colouring {
namespace {

using testing::ColouringTest;

// The width does not grow smoothly from its floor. Up to and including 20 it stays at 4, and above
// 20 it is a quarter of the value. So 20 gives 4 and not 5, while 21 jumps to 5.25 and 100 gives
// 25.
TEST(BrushWidth, SliderValuesGiveTheTableWidths) {
  const struct {
    double value, width;
  } cases[] = {{0, 4}, {10, 4}, {20, 4}, {21, 5.25}, {24, 6}, {50, 12.5}, {99, 24.75}, {100, 25}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(brushWidth(c.value), c.width) << c.value;
}

// Follows one width through the slider, the app-wide table and a second visit. The stop at 20 is
// the delicate one: a value landing just above it would give about 5 instead of 4, and the exact
// comparison would fail.
TEST_F(ColouringTest, MovingTheSliderSetsTheAppWideWidth) {
  launch();
  EXPECT_EQ(ui().Slider->value(), kSliderStart);
  EXPECT_DOUBLE_EQ(app_->shell->GTable.lineWidth, 12.5);
  for (float v : {0.0f, 20.0f, 24.0f, 100.0f, 50.0f}) {
    slideTo(v);
    EXPECT_NEAR(ui().Slider->value(), v, 0.01);
    EXPECT_DOUBLE_EQ(app_->shell->GTable.lineWidth, brushWidth(v)) << v;
  }
  // 24 gives a width of 6, which differs from the 12.5 that the starting position stands for. The
  // last check can therefore tell a kept width from one set again when the screen opens.
  slideTo(24);
  ASSERT_DOUBLE_EQ(app_->shell->GTable.lineWidth, 6);
  app_->tap(*ui().Back);
  app_->settle();
  open();
  EXPECT_EQ(ui().Slider->value(), kSliderStart) << "the slider starts in its middle on every visit";
  EXPECT_DOUBLE_EQ(app_->shell->GTable.lineWidth, 6) << "the width is kept for the run";
}

// width and height are the content area in content units, not the device's pixels. The other
// figures are expected x centres, and controllerX also serves as the x of the slider's origin.
struct Placement {
  app::testing::EmulatedDevice device;
  float width, height;
  float padX, eraserX, controllerX, saveX, penX;
};

// The pen's x is a share of the width: 0.86 of 480 is 412.8 on the narrow area, and 0.81 of 570 is
// 461.7 on a wide one. The palette, eraser and size controller have the same x in both wide rows,
// so among the bar's parts only the save button moves between those two.
TEST_F(ColouringTest, BarAndBrushFollowTheNarrowOrWideFactors) {
  const Placement cases[] = {
      // narrow 480 x 320
      {{"iPhone1,1", 480, 320}, 480, 320, 105, 257.25f, 355.35f, 433.425f, 412.8f},
      // wide 570 x 320
      {{"Pixel 5", 1920, 1080}, 570, 320, 120.75f, 288.225f, 405.945f, 495.27f, 461.7f},
      // wide 512 x 320: the save button midway between the size controller's right end (444.645)
      // and the right edge, where the wide placement would cut it
      {{"Desktop", 1280, 800}, 512, 320, 120.75f, 288.225f, 405.945f, 478.3225f, 414.72f},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.width);
    launch(c.device);
    // Each of the three areas is 320 high, which puts the bar's line at y 294. The size controller
    // is then centred at 283.2 and the slider's origin lies at 296.7.
    const float barY = c.height - 26;
    EXPECT_NEAR(centre(*ui().color_pad).x, c.padX, 0.01);
    EXPECT_NEAR(centre(*ui().color_pad).y, barY, 0.01);
    EXPECT_NEAR(centre(*ui().EraserImage).x, c.eraserX, 0.01);
    // Clear and Eraser are both placed from the centre of the eraser picture. With that centre at
    // 257.25 they fall at 234.905 and 285.045.
    EXPECT_NEAR(centre(*ui().Clear).x, c.eraserX - 22.345f, 0.01);
    EXPECT_NEAR(centre(*ui().Eraser).x, c.eraserX + 27.795f, 0.01);
    EXPECT_NEAR(centre(*ui().size_controller).x, c.controllerX, 0.01);
    EXPECT_NEAR(centre(*ui().size_controller).y, barY - 10.8f, 0.01);
    // The slider is measured by its local origin, where the other parts are measured by the centre
    // of their bounds.
    EXPECT_NEAR(ui().Slider->localToContent({0, 0}).x, c.controllerX, 0.01);
    EXPECT_NEAR(ui().Slider->localToContent({0, 0}).y, barY + 2.7f, 0.01);
    EXPECT_NEAR(centre(*ui().Save).x, c.saveX, 0.01);
    EXPECT_NEAR(centre(*ui().Pen).x, c.penX, 0.01);
    EXPECT_NEAR(centre(*ui().Pen).y, 0.62f * c.height, 0.01);
    EXPECT_NEAR(centre(*ui().Paintnob).x - centre(*ui().Pen).x, -0.92f, 0.01);
    EXPECT_NEAR(centre(*ui().Paintnob).y - centre(*ui().Pen).y, -46.75f, 0.01);
    // The picture and its drawing area, on the picture centre.
    const plat::Bounds rect = ui().colorGroup.rect->contentBounds();
    // The picture and its area keep one size on narrow and wide alike; only their centre follows
    // the content area.
    EXPECT_NEAR(rect.width(), 326, 0.01);
    EXPECT_NEAR(rect.height(), 223.2f, 0.01);
    EXPECT_NEAR(centre(*ui().colorGroup.rect).x, c.width / 2, 0.01);
    EXPECT_NEAR(centre(*ui().colorGroup.rect).y, 0.42f * c.height, 0.01);
    EXPECT_NEAR(ui().Image_1->contentBounds().width(), 196.35f, 0.01);
    EXPECT_NEAR(ui().Image_1->contentBounds().height(), 218.45f, 0.01);
    EXPECT_NEAR(centre(*ui().Back).x, 26.6f, 0.01);
    EXPECT_NEAR(centre(*ui().Back).y, centre(*ui().controls.HomeButton).y, 0.01);
    // Ends this run before the next pass launches the app for another device.
    app_.reset();
  }
}

// Children are drawn in index order, so the paint covers the plain area but stays under the
// picture, whose lines remain visible over any colour. Swapping the last two would let paint hide
// the picture.
TEST_F(ColouringTest, PictureLayersAreAreaThenPaintThenPictureWithTheLogoAboveAll) {
  launch();
  const plat::Group& layers = *ui().colorGroup.group;
  ASSERT_EQ(layers.numChildren(), 3u);
  EXPECT_EQ(&layers.child(0), ui().colorGroup.rect);
  EXPECT_EQ(&layers.child(1), ui().paintGroup);
  EXPECT_EQ(&layers.child(2), ui().Image_1);
  EXPECT_TRUE(ui().paintGroup->cacheAsBitmap());
  EXPECT_EQ(ui().Image_1->path(), "content/image/coloring/image_1.png");
  EXPECT_EQ(ui().Popup_pad->alpha(), 0);
  EXPECT_EQ(ui().Saved->alpha(), 0);
  EXPECT_EQ(ui().NotSaved->alpha(), 0);
  // The logo lies in the drawing area's top right corner, above the whole layout.
  plat::Group& view = *app_->rt->scenes().currentView();
  // The logo belongs to the scene's view and not to the layout group, so being last in that view
  // keeps it above the whole group.
  ASSERT_NE(screen().logo(), nullptr);
  EXPECT_EQ(view.indexOf(*screen().logo()), view.numChildren() - 1);
  const plat::Bounds rect = ui().colorGroup.rect->contentBounds();
  EXPECT_NEAR(centre(*screen().logo()).x, rect.xMax - 36.4f, 0.01);
  EXPECT_NEAR(centre(*screen().logo()).y, rect.yMin + 22.1f, 0.01);
}

// Neighbouring swatch centres are at least 22.1 apart and each radius is 11, so the circles do not
// overlap and a tap at a centre can mean one swatch only.
TEST_F(ColouringTest, EachSwatchTappedAtItsCentreGivesItsColour) {
  const struct {
    float across;
    std::array<int, 3> rgb;
  } swatches[8] = {{-78.36f, {20, 177, 76}}, {-56.25f, {255, 213, 39}}, {-34.15f, {246, 142, 23}},
                   {-12.04f, {168, 10, 13}}, {11.29f, {144, 217, 247}}, {33.40f, {47, 132, 196}},
                   {55.50f, {188, 70, 156}}, {78.83f, {62, 40, 40}}};
  launch();
  const plat::Point pad = centre(*ui().color_pad);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i + 1);
    const Swatch& s = *ui().Color[i];
    EXPECT_EQ(s.id, i + 1);
    EXPECT_NEAR(centre(s).x - pad.x, swatches[i].across, 0.01);
    EXPECT_NEAR(centre(s).y - pad.y, -3.82f, 0.01);
    EXPECT_EQ(s.radius(), 11);
    // A swatch is invisible and serves as a hit area over the palette picture, so it has to take
    // the tap below at alpha 0.
    EXPECT_EQ(s.alpha(), 0);
    app_->tapAt(pad.x + swatches[i].across, pad.y - 3.82f);
    EXPECT_EQ(screen().colour(), swatches[i].rgb);
    EXPECT_EQ(ui().Paintnob->path(), "content/image/coloring/" + std::to_string(i + 1) + ".png");
  }
}

TEST_F(ColouringTest, TheMaskDecidesWhereThePictureTakesTouches) {
  launch();
  const plat::Bounds b = ui().Image_1->contentBounds();
  // Inside the picture's box but in a corner its mask leaves out: the touch never reaches it.
  touch(plat::Phase::Began, b.xMin + 3, b.yMin + 3);
  touch(plat::Phase::Ended, b.xMin + 3, b.yMin + 3);
  EXPECT_EQ(paint().numChildren(), 0u);
  // Asks the picture directly as well, so the refusal is shown to come from its own hit test and
  // not from something lying above it.
  EXPECT_FALSE(ui().Image_1->hitTest({b.xMin + 3, b.yMin + 3}));
  EXPECT_FALSE(ui().Image_1->hitTest({b.xMax - 3, b.yMax - 3}));
  // Where the mask lets it through, the same touch paints.
  const plat::Point mid = centre(*ui().Image_1);
  touch(plat::Phase::Began, mid.x, b.yMin + 3);
  touch(plat::Phase::Ended, mid.x, b.yMin + 3);
  // One press and lift without a move leaves three objects. The corner touch left none, so they
  // all come from this one.
  EXPECT_EQ(paint().numChildren(), 3u);
}

}  // namespace
}  // namespace app::colouring
