#pragma once
// com.pagemodule.boothUI: the photo booth's layout group, built fresh on every visit.

#include <array>

#include "app/shell/common_controls.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"
#include "tables/counts.h"

namespace app::booth {

// The stickers of the pad: the rows of content-src/booth/stickers.txt.
inline constexpr int kStickerCount = tables::kStickerCount;
// The work area: what a save captures, and the size a photo is given.
inline constexpr plat::Point kWorkSize = imageSize("content/image/booth/work_area.png");
inline constexpr float kWorkWidth = kWorkSize.x, kWorkHeight = kWorkSize.y;

// The camera popup keeps its shown and hidden heights in its own fields.
class PopupGroup : public plat::Group {
 public:
  plat::Image* popupg = nullptr;
  plat::Rect* camera = nullptr;   // the camera choice, invisible but tappable
  plat::Rect* library = nullptr;  // the photo-library choice
  float oldY = 0, oldY2 = 0;
};

struct BoothUI : Layout {
  plat::Image* Work_area = nullptr;
  plat::Group* photoGroup = nullptr;
  // controls: HomeButton and AudioIcon in photoGroup before trash; no Logo
  plat::Image* trash = nullptr;
  plat::Image* control_pad = nullptr;
  plat::ScrollView* scroller = nullptr;
  plat::Group* slideGroup = nullptr;
  // slideGroup's items, one per sticker in table order; each item's name is its sticker number ("1" up).
  std::array<plat::Group*, kStickerCount> pad{};
  plat::Image* camera = nullptr;
  plat::Image* save_button = nullptr;
  PopupGroup* CameraPopup = nullptr;
  plat::Image* Popup_pad = nullptr;
  plat::Image* Saved = nullptr;
  plat::Image* NotSaved = nullptr;  // in Saved's place when the picture could not be stored
};

// Unscaled size of sticker k's pad thumbnail (k from 1 to kStickerCount), as its table row gives it.
plat::Point thumbnailSize(int k);

// Builds the layout into parent on the content area a, drawn in field order.
BoothUI createUI(plat::Group& parent, const ContentArea& a);

}  // namespace app::booth
