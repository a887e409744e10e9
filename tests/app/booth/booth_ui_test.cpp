/*
 * Opens the booth on emulated devices and compares what is on screen with numbers worked out here
 * from the content area's size. expectedLayout gives the places of the main group's children, and
 * expectBox turns a size and a centre into four edges to compare. The first test walks those
 * children and then parts nested deeper, on three screen shapes. The second looks at what is
 * hidden and how things are stacked right after opening, once with the volume on and once with it
 * off.
 */
#include "app/booth/booth_ui.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/shell/settings.h"
#include "tests/app/booth/booth_fixture.h"
#include "platform/render/renderer.h"

namespace app::booth::testing {
namespace {

struct Placed {
  const char* field;
  // x and y are the centre of the box, not its corner. A width of 0 means that just the name and
  // the place in the drawing order are checked.
  float width, height, x, y;  // on screen, after scale
};

// Where the layout must put each field on a w x h content area, in drawing order.
std::vector<Placed> expectedLayout(float w, float h) {
  const float f = w > 480 ? 0.8f : 0.5f;
  // At w = 480 the scroller is 376.2 wide, so scrollerHalf is 188.1 and its left edge lies at
  // 51.9; the camera button's centre is then 48 x 0.5 = 24 further left, at 27.9.
  const float bar = h - 29, scrollerHalf = 0.66f * 570 / 2;
  return {
      {"Bg", 570, 360, w / 2, h / 2},
      {"Work_area", 382, 242, w / 2, 0.4175f * h},
      {"photoGroup", 0, 0, 0, 0},
      {"control_pad", 570, 58, w / 2 + 1.14f, bar},
      {"scroller", 376.2f, 58, w / 2, bar},
      {"camera", 48 * 0.85f, 39 * 0.85f, w / 2 - scrollerHalf - 48 * f, bar},
      {"save_button", 46 * 0.75f, 41 * 0.75f, w / 2 + scrollerHalf + 46 * f, bar},
      {"CameraPopup", 0, 0, 0, 0},
      {"Popup_pad", 168, 103, w / 2, 0.4f * h},
      {"Saved", 139, 50, w / 2, 0.4f * h},
      {"NotSaved", 139, 50, w / 2, 0.4f * h},
  };
}

void expectBox(const plat::DisplayObject& o, float width, float height, float x, float y, const char* what) {
  const plat::Bounds b = o.contentBounds();
  EXPECT_NEAR(b.xMin, x - width / 2, 0.01) << what;
  EXPECT_NEAR(b.xMax, x + width / 2, 0.01) << what;
  EXPECT_NEAR(b.yMin, y - height / 2, 0.01) << what;
  EXPECT_NEAR(b.yMax, y + height / 2, 0.01) << what;
}

class BoothLayout : public BoothTest {};

TEST_F(BoothLayout, EveryFieldAtItsSizeAndPlaceOnNarrowAndWideScreens) {
  const EmulatedDevice devices[] = {{"iPhone1,1", 480, 320}, {"Desktop", 1024, 640}, {"iPad8,1", 1024, 768}};
  for (const EmulatedDevice& d : devices) {
    open(d);
    const ContentArea area = contentArea(app_->rt->config().viewport, app_->rt->renderer().viewport());
    const float w = area.width, h = area.height;
    const plat::Group& g = *ui().group;
    const std::vector<Placed> expected = expectedLayout(w, h);
    // A differing count must stop the test here, because the loop below indexes both lists by the
    // same i.
    ASSERT_EQ(g.numChildren(), expected.size()) << d.model;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Placed& p = expected[i];
      ASSERT_EQ(g.child(i).name(), p.field) << d.model;
      if (p.width > 0) expectBox(g.child(i), p.width, p.height, p.x, p.y, p.field);
    }

    const float homeX = 0.95f * w, homeY = 0.1f * h;
    expectBox(*ui().controls.HomeButton, 75 * 0.43f, 90 * 0.43f, homeX, homeY, "HomeButton");
    expectBox(*ui().controls.AudioIcon.group, 30.4f, 30.4f, homeX, homeY + 45.6f, "AudioIcon");
    expectBox(*ui().trash, 37 * 0.75f, 46 * 0.75f, homeX, homeY + 45.6f + 46, "trash");
    // The booth's own logo, inside the work area's top-right corner.
    const plat::Bounds work = ui().Work_area->contentBounds();
    // Half of 52 x 26 taken from these offsets leaves gaps of 10.4 on the right and 9.1 at the
    // top.
    expectBox(*booth().logo(), 52, 26, work.xMax - 36.4f, work.yMin + 22.1f, "logo");
    expectBox(*booth().backing(), 382, 242, w / 2, 0.416f * h, "backing");

    const PopupGroup& popup = *ui().CameraPopup;
    EXPECT_FLOAT_EQ(popup.x(), 0.09f * w) << d.model;
    EXPECT_FLOAT_EQ(popup.oldY, 0.92f * h - 48) << d.model;
    EXPECT_FLOAT_EQ(popup.oldY2, popup.oldY + 48) << d.model;
    // The popup still rests at oldY2, where it is hidden, so its parts are measured from there and
    // not from oldY. With h = 320, oldY2 is 294.4 and oldY is 246.4.
    expectBox(*popup.popupg, 85, 48, 0.09f * w, popup.oldY2, "popupg");
    expectBox(*popup.camera, 37, 29, 0.09f * w - 21.25f, popup.oldY2 - 6, "popup camera");
    expectBox(*popup.library, 37, 29, 0.09f * w + 21.25f, popup.oldY2 - 6, "popup library");

    // The pad's row: 77.5 apart, the first item 1 unit left of the scroller's edge.
    const plat::Bounds scroller = ui().scroller->contentBounds();
    for (int k = 1; k <= kStickerCount; ++k) {
      // Items are numbered from 1 but stored from 0: item 3 is pad[2] and is centred 30 + 155 =
      // 185 units right of the scroller's edge.
      const plat::Group& item = *ui().pad[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(item.name(), std::to_string(k));
      expectBox(item, 62, 47, scroller.xMin + 30 + 77.5f * static_cast<float>(k - 1), scroller.yMin + 28.2f, "pad item");
      const plat::Point thumb = thumbnailSize(k);
      EXPECT_EQ(static_cast<const plat::Image&>(item.child(1)).path(), "content/image/booth/img" + std::to_string(k) + ".png");
      expectBox(item.child(1), thumb.x, thumb.y, scroller.xMin + 30 + 77.5f * static_cast<float>(k - 1),
                scroller.yMin + 28.2f, "thumbnail");
    }
  }
}

TEST_F(BoothLayout, OpensWithThePopupAndNoticeHiddenAndTheToggleShowingTheVolume) {
  for (const char* volume : {"1", "0"}) {
    // The settings must be on disk before open(), as the toggle's state checked below follows from
    // them.
    docs_.write(kSettingsFile, std::string(R"({"Appdb":{"volume":)") + volume +
                                   R"(,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
    open();
    EXPECT_EQ(ui().CameraPopup->alpha(), 0);
    EXPECT_EQ(ui().CameraPopup->y(), ui().CameraPopup->oldY2);
    EXPECT_EQ(ui().Popup_pad->alpha(), 0);
    EXPECT_EQ(ui().Saved->alpha(), 0);
    EXPECT_EQ(ui().controls.AudioIcon.audio_on->alpha(), volume[0] == '1' ? 1 : 0) << volume;
    // Inside the photo group, from the bottom: white backing, the three controls, the logo.
    const plat::Group& photos = *ui().photoGroup;
    const char* const order[] = {"Bg", "HomeButton", "AudioIcon", "trash", "logo"};
    ASSERT_EQ(photos.numChildren(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(photos.child(i).name(), order[i]);
    EXPECT_EQ(booth().backing()->alpha(), 0);
    EXPECT_EQ(booth().backing()->fill(), (plat::Color{1, 1, 1, 1}));
  }
}

}  // namespace
}  // namespace app::booth::testing
