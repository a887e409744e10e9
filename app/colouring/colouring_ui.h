#pragma once
// com.pagemodule.coloringUI: the colouring screen's layout group, built fresh on every visit,
// and the size slider's one piece of behaviour, the brush width.

#include <array>
#include <string>

#include "app/shell/common_controls.h"
#include "app/shell/globals.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"

namespace app::colouring {

// A colour on the pad: an invisible circle the scene knows by its type, with its number and colour.
class Swatch : public plat::Circle {
 public:
  Swatch(int swatchId, std::array<int, 3> swatchRgb);
  const int id;
  const std::array<int, 3> rgb;  // 0..255 each
};

// The picture's three layers, bottom to top: the drawing area, the paint layer, the picture.
struct ColorGroup {
  plat::Group* group = nullptr;
  plat::RoundedRect* rect = nullptr;
};

struct ColouringUI : Layout {
  plat::Image* border = nullptr;
  plat::Image* control_pad = nullptr;
  plat::Image* color_pad = nullptr;
  plat::Image* EraserImage = nullptr;
  plat::Rect* Clear = nullptr;
  plat::Rect* Eraser = nullptr;
  ColorGroup colorGroup;
  plat::Group* paintGroup = nullptr;  // cached as a bitmap: a frame costs the same however much is painted
  plat::Image* Image_1 = nullptr;
  plat::Image* size_controller = nullptr;
  plat::Image* Pen = nullptr;
  plat::Image* Paintnob = nullptr;
  plat::Image* Popup_pad = nullptr;
  plat::Image* Saved = nullptr;
  plat::Image* NotSaved = nullptr;  // in Saved's place when the picture could not be stored
  plat::Image* Save = nullptr;
  std::array<Swatch*, 8> Color{};  // Color1 .. Color8
  plat::Slider* Slider = nullptr;
  plat::Image* Back = nullptr;
  // controls: HomeButton before Back, AudioIcon last; no Logo
};

inline constexpr float kSliderStart = 50;

// The brush width for a slider value v (0..100): v / 4 above 5, else 4.
double brushWidth(double v);
// imgDir + "coloring/<id>.png", the brush tip showing swatch id.
std::string tipPath(const std::string& imgDir, int id);
// A fresh, empty paint layer cached as a bitmap (the layout's, and the one Clear puts in its place).
std::unique_ptr<plat::Group> makePaintLayer();
// Builds the layout into parent on the content area a for picture Appdb.colorlevel, its images
// under GTable.imgDir, drawn in field order; the slider already sets GTable.lineWidth.
ColouringUI createUI(plat::Group& parent, const ContentArea& a, GlobalTable& GTable, const AppRecord& Appdb);

}  // namespace app::colouring
