/*
 * Lays out the photo booth: the work area, the group that holds photo and stickers, the sticker
 * bar, the camera popup and the save notices. createUI adds them from back to front, so the order
 * of its calls decides what covers what. Positions derive from the content area, and the popup and
 * notices start at alpha 0 for the scene to reveal.
 */
#include "app/booth/booth_ui.h"

#include <string>

#include "app/shell/config.h"
#include "tables/stickers.h"

namespace app::booth {

namespace {

constexpr float kBarHeight = 58, kBarWidth = 570;
constexpr float kItemWidth = 62, kItemHeight = 47;
// 1.25 times 62 is 77.5, which leaves 15.5 between neighbouring items.
constexpr float kItemPitch = 1.25f * kItemWidth;
constexpr float kPopupWidth = 85, kPopupHeight = 48;

void buildPad(BoothUI& ui) {
  ui.scroller->setMask("content/image/booth/mask.png");
  ui.slideGroup = ui.scroller->content().add<plat::Group>();
  ui.slideGroup->setName("slideGroup");
  ui.slideGroup->setPosition(30, 0.6f * kItemHeight);
  for (int k = 1; k <= kStickerCount; ++k) {
    plat::Group* item = ui.slideGroup->add<plat::Group>();
    item->setName(std::to_string(k));
    item->setPosition(static_cast<float>(k - 1) * kItemPitch, 0);
    addImage(*item, "content/image/booth/pad.png");
    addImage(*item, "content/image/booth/img" + std::to_string(k) + ".png");
    // Slot k - 1 must hold sticker k: the scene turns a tapped item's index back into its sticker
    // number.
    ui.pad[static_cast<std::size_t>(k - 1)] = item;
  }
}

void buildPopup(BoothUI& ui, const ContentArea& a) {
  PopupGroup& p = *(ui.CameraPopup = ui.group->add<PopupGroup>());
  p.setName("CameraPopup");
  p.popupg = placeImage(p, "popupg", "content/image/booth/popup.png", 0, 0);
  // The two choices sit 21.25 either side of the middle; at 37 wide they stay 4.25 + 1.25 = 5.5
  // apart.
  p.camera = addHitArea(p, "camera", 37, 29, -kPopupWidth / 4, -kPopupHeight / 8);
  p.library = addHitArea(p, "library", 37, 29, kPopupWidth / 4, -kPopupHeight / 8);
  // oldY is the shown height and oldY2 the hidden one, 48 lower. For a height of 320 they are
  // 246.4 and 294.4, and the popup starts at the lower.
  p.oldY = 0.92f * a.height - kPopupHeight;
  p.oldY2 = p.oldY + kPopupHeight;
  p.setPosition(0.09f * a.width, p.oldY2);
  p.setAlpha(0);
}

}  // namespace

plat::Point thumbnailSize(int k) {
  // Sticker numbers start at 1 and table rows at 0; a number outside the table gives a default
  // point instead of reading past its ends.
  if (k < 1 || k > kStickerCount) return {};
  return {tables::kStickerRows[k - 1].width, tables::kStickerRows[k - 1].height};
}

BoothUI createUI(plat::Group& parent, const ContentArea& a) {
  const float h = a.height;
  BoothUI ui;
  plat::Group& g = beginLayout(parent, a, ui);
  ui.Work_area = placeImage(g, "Work_area", "content/image/booth/work_area.png", a.centreX(), 0.4175f * h);

  // Added before the bar, so a sticker dragged down passes beneath it.
  ui.photoGroup = g.add<plat::Group>();
  ui.photoGroup->setName("photoGroup");
  addCommonControls(*ui.photoGroup, a, ui.controls, {Control::HomeButton, Control::AudioIcon});
  const plat::Point toggle = audioIconPlace(a);
  ui.trash =
      placeImage(*ui.photoGroup, "trash", "content/image/menu/trash.png", toggle.x, toggle.y + 46, 0.75f);

  const float barY = h - kBarHeight / 2;
  ui.control_pad = placeImage(g, "control_pad", "content/image/booth/element_pad.png",
                              a.centreX() + 0.002f * kBarWidth, barY);
  const float scrollerWidth = 0.66f * kBarWidth;
  ui.scroller = g.add<plat::ScrollView>(scrollerWidth, kBarHeight);
  ui.scroller->setName("scroller");
  ui.scroller->setPosition(a.centreX(), barY);
  buildPad(ui);

  // Narrow screens pull both buttons closer to the scroller: the camera stands 38.4 beyond its
  // edge when wide, 24 otherwise.
  const float f = a.wide() ? 0.8f : 0.5f;
  ui.camera = placeImage(g, "camera", "content/image/booth/camera_button.png",
                         a.centreX() - scrollerWidth / 2 - 48 * f, barY, 0.85f);
  ui.save_button = placeImage(g, "save_button", "content/image/booth/save_button.png",
                              a.centreX() + scrollerWidth / 2 + 46 * f, barY, 0.75f);
  buildPopup(ui, a);
  // The notices come last so they cover everything else; Saved and NotSaved share one spot over
  // the pad.
  ui.Popup_pad = placeImage(g, "Popup_pad", "content/image/coloring/popup_pad.png", a.centreX(), 0.4f * h);
  ui.Popup_pad->setAlpha(0);
  ui.Saved = placeImage(g, "Saved", "content/image/booth/saved.png", a.centreX(), 0.4f * h);
  ui.Saved->setAlpha(0);
  ui.NotSaved = placeImage(g, "NotSaved", "content/image/booth/not_saved.png", a.centreX(), 0.4f * h);
  ui.NotSaved->setAlpha(0);
  return ui;
}

}  // namespace app::booth
