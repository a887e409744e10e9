#pragma once
// com.pagemodule.boothUI: the photo booth's layout group, built fresh on every visit.

#include <array>

#include "app/shell/common_controls.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"

namespace app::booth {

inline constexpr int kStickerCount = 35;
// The work area: what a save captures, and the size a photo is given.
inline constexpr float kWorkWidth = 382, kWorkHeight = 242;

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
  // slideGroup's Image1 .. Image35; each item's name is its sticker number ("1" .. "35").
  std::array<plat::Group*, kStickerCount> pad{};
  plat::Image* camera = nullptr;
  plat::Image* save_button = nullptr;
  PopupGroup* CameraPopup = nullptr;
  plat::Image* Popup_pad = nullptr;
  plat::Image* Saved = nullptr;
  plat::Image* NotSaved = nullptr;  // in Saved's place when the picture could not be stored
};

// Unscaled size of sticker k's pad thumbnail (k from 1 to 35).
plat::Point thumbnailSize(int k);

// Builds the layout into parent on the content area a, drawn in field order.
BoothUI createUI(plat::Group& parent, const ContentArea& a);

}  // namespace app::booth
