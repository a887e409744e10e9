#pragma once
// The layout of a picture chooser (com.pagemodule.slidercolorUI, com.pagemodule.sliderpuzzleUI):
// the drawing board with the preview of the chosen picture showing through its window, invisible
// hit areas over the board's arrows, the chooser's own pictures and the common controls.

#include <string>
#include <vector>

#include "app/shell/common_controls.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace app {

// "content/image/colorslider/board.png", shown by both choosers.
inline constexpr plat::Point kBoardSize = imageSize("content/image/colorslider/board.png");
inline constexpr float kBoardWidth = kBoardSize.x, kBoardHeight = kBoardSize.y;

// A picture that only decorates, centred at fractions of the content width and height.
struct ChooserPicture {
  const char* field;
  const char* path;
  float x, y;
};

// What sets one chooser's layout apart.
struct ChooserLayout {
  const char* previewPrefix;               // the preview of level n is this, n and ".png"
  std::vector<ChooserPicture> byBoard;     // drawn over the board, under the arrows
  std::vector<ChooserPicture> byControls;  // drawn over the home button and logo, under the mute toggle
};

struct ChooserUI : Layout {
  plat::Image* image1 = nullptr;  // the preview; tapping it opens the activity
  plat::Image* board = nullptr;
  plat::Rect* slide_prev = nullptr;
  plat::Rect* slide_next = nullptr;
  // controls: HomeButton and Logo, then the byControls pictures, then AudioIcon
  std::vector<plat::Image*> pictures;  // byBoard then byControls, as listed
};

// The preview image of level n.
std::string previewPath(const ChooserLayout& layout, int n);
// Builds the layout into parent on the content area a, showing the preview of level.
ChooserUI createChooserUI(plat::Group& parent, const ContentArea& a, const ChooserLayout& layout, int level);
// Destroys ui.image1 and puts the preview of level in its place (name, size, centre, drawing order).
void replacePreview(ChooserUI& ui, const ChooserLayout& layout, int level);

}  // namespace app
