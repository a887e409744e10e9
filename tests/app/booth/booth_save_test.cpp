#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/booth/photobooth_scene.h"
#include "platform/media/photos/pixel_image.h"
#include "platform/runtime/runtime.h"
#include "tests/app/booth/booth_fixture.h"

namespace app::booth::testing {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

std::vector<std::string> saved(const std::string& folder) {
  std::vector<std::string> files;
  if (std::filesystem::exists(folder))
    for (const auto& f : std::filesystem::directory_iterator(folder)) files.push_back(f.path().string());
  return files;
}

// Pixels in a box of the picture (in its pixels) that are not white.
int notWhite(const plat::PixelImage& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) n += img.at(x, y) != kWhite;
  return n;
}

class BoothSave : public BoothTest {
 protected:
  // Content point -> pixel of a picture of the work area at density 1.
  plat::Point inPicture(plat::Point p) {
    const plat::Bounds work = ui().Work_area->contentBounds();
    return {p.x - work.xMin, p.y - work.yMin};
  }
  std::uint32_t pixelAt(const plat::PixelImage& img, plat::Point content) {
    const plat::Point p = inPicture(content);
    return img.at(static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

TEST_F(BoothSave, ThePictureIsTheWorkAreaOnWhiteWithTheLogoAndWithoutTheControls) {
  open();  // 480 x 320 content on 480 x 320 pixels: one pixel per unit
  const plat::Bounds work = ui().Work_area->contentBounds();
  plat::Image& sticker = addSticker(2);
  sticker.setPosition(work.xMin, (work.yMin + work.yMax) / 2);  // half outside the left edge
  // The controls normally stand outside the work area; put two inside so a save would show them.
  const plat::Point homeSpot{150, 180}, trashSpot{300, 180};
  ui().controls.HomeButton->setPosition(homeSpot.x, homeSpot.y);
  ui().trash->setPosition(trashSpot.x, trashSpot.y);
  app_->step(kFrame);

  tap(*ui().save_button);
  const std::vector<std::string> files = saved(pictures());
  ASSERT_EQ(files.size(), 1u);
  std::shared_ptr<plat::PixelImage> png = plat::loadImageDefensively(files[0]).valueOr(nullptr);
  ASSERT_NE(png, nullptr);
  EXPECT_NEAR(png->width, 382, 1);
  EXPECT_NEAR(png->height, 242, 1);

  EXPECT_EQ(pixelAt(*png, homeSpot), kWhite);
  EXPECT_EQ(pixelAt(*png, trashSpot), kWhite);
  EXPECT_EQ(pixelAt(*png, {250, 60}), kWhite);  // no photo: the backing shows
  // The logo's box in the top-right corner is drawn; the same box at the top-left is plain white.
  const plat::Point logo = inPicture(centreOf(*booth().logo()));
  const int lx = static_cast<int>(logo.x), ly = static_cast<int>(logo.y);
  EXPECT_GT(notWhite(*png, lx - 26, ly - 13, lx + 26, ly + 13), 52 * 26 / 10);
  EXPECT_EQ(notWhite(*png, png->width - lx - 26, ly - 13, png->width - lx + 26, ly + 13), 0);
  // The sticker's inner half is in the picture, right up to its left edge.
  const int sy = static_cast<int>(inPicture(centreOf(sticker)).y);
  EXPECT_GT(notWhite(*png, 0, sy - 25, 25, sy + 25), 50);
  EXPECT_GT(notWhite(*png, 0, sy - 25, 2, sy + 25), 0);

  // On screen, within the same tap, everything is back: the backing hidden, the controls shown.
  EXPECT_EQ(booth().backing()->alpha(), 0);
  for (const plat::DisplayObject* c : {static_cast<const plat::DisplayObject*>(ui().controls.HomeButton),
                                       static_cast<const plat::DisplayObject*>(ui().controls.AudioIcon.group),
                                       static_cast<const plat::DisplayObject*>(ui().trash)})
    EXPECT_EQ(c->alpha(), 1) << c->name();
  plat::Result<plat::PixelImage> screen = app_->rt->capture(work);
  ASSERT_TRUE(screen);
  EXPECT_NE(pixelAt(*screen, trashSpot), kWhite);
}

// One notice and one timer: every save shows the notice for a full second from itself, and no
// timer of an earlier save hides a later one's notice early.
TEST_F(BoothSave, EachSaveShowsTheNoticeForOneSecondFromItself) {
  open();
  for (int i = 0; i < 3; ++i) {
    tap(*ui().save_button);
    EXPECT_EQ(ui().Popup_pad->alpha(), 1);
    EXPECT_EQ(ui().Saved->alpha(), 1);
    waitMs(400);
  }
  EXPECT_EQ(saved(pictures()).size(), 3u);
  waitMs(580);  // 980 ms after the third save
  EXPECT_EQ(ui().Saved->alpha(), 1);
  waitMs(40);
  EXPECT_EQ(ui().Popup_pad->alpha(), 0);
  EXPECT_EQ(ui().Saved->alpha(), 0);

  tap(*ui().save_button);
  waitMs(990);
  EXPECT_EQ(ui().Saved->alpha(), 1);
  waitMs(30);
  EXPECT_EQ(ui().Saved->alpha(), 0);
}

TEST_F(BoothSave, AFailedSaveSaysSoInTheNoticesPlace) {
  docs_.write("pictures", "a file where the folder should be");
  open();
  ::testing::internal::CaptureStderr();
  tap(*ui().save_button);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("could not be saved in " + pictures() + ": Not a directory"), std::string::npos) << err;
  EXPECT_EQ(ui().Popup_pad->alpha(), 1);
  EXPECT_EQ(ui().NotSaved->alpha(), 1);
  EXPECT_EQ(ui().Saved->alpha(), 0);
  EXPECT_EQ(centreOf(*ui().NotSaved).x, centreOf(*ui().Saved).x);
  EXPECT_EQ(centreOf(*ui().NotSaved).y, centreOf(*ui().Saved).y);
  waitMs(1020);
  EXPECT_EQ(ui().NotSaved->alpha(), 0);
  EXPECT_EQ(ui().Popup_pad->alpha(), 0);
}

}  // namespace
}  // namespace app::booth::testing
