/*
 * Builds the colouring screen's layout, along with the paint layer and brush tip path that the
 * scene asks for again later. createUI adds objects bottom to top and returns plain pointers to
 * them; the display groups own the objects. Positions along the control bar form a chain from left
 * to right, so moving the colour pad shifts what follows. The slider is wired here and passes the
 * brush width to the scene through the shared GlobalTable.
 */
#include "app/colouring/colouring_ui.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/shell/config.h"

namespace app::colouring {

namespace {

constexpr float kPadWidth = 210, kPadHeight = 38.2f;
constexpr float kEraserWidth = 109;
constexpr float kFrameWidth = 407.5f, kFrameHeight = 279;
constexpr float kBarHeight = 52;
constexpr float kBrushHeight = 144;

struct SwatchSpec {
  std::array<int, 3> rgb;
  float stepBefore;  // from the previous swatch's centre
};
// Both steps are wider than a swatch's circle, 22 across, so neighbouring tap targets do not
// overlap: kStep is about 22.1 and kWideStep about 23.3.
constexpr float kStep = 210 / 9.5f, kWideStep = 210 / 9.0f;
constexpr SwatchSpec kSwatches[8] = {
    {{20, 177, 76}, 0},           {{255, 213, 39}, kStep}, {{246, 142, 23}, kStep}, {{168, 10, 13}, kStep},
    {{144, 217, 247}, kWideStep}, {{47, 132, 196}, kStep}, {{188, 70, 156}, kStep}, {{62, 40, 40}, kWideStep},
};

std::string colouringImage(const std::string& imgDir, const std::string& file) { return imgDir + "coloring/" + file; }

// A tap target drawn nowhere.
}  // namespace

Swatch::Swatch(int swatchId, std::array<int, 3> swatchRgb) : plat::Circle(11), id(swatchId), rgb(swatchRgb) {}

double brushWidth(double v) {
  // The slider moves in whole steps, as the width table reads: 20 gives 4, 21 gives 5.25.
  const double step = std::round(v);
  // The starting value 50 gives 12.5, and 100 gives 25.
  return step / 4 > 5 ? step / 4 : 4;
}

std::string tipPath(const std::string& imgDir, int id) { return colouringImage(imgDir, std::to_string(id) + ".png"); }

std::unique_ptr<plat::Group> makePaintLayer() {
  auto layer = std::make_unique<plat::Group>();
  layer->setName("paintGroup");
  layer->setCacheAsBitmap(true);
  layer->setHitTestable(false);  // paint takes no input: a touch need not visit every dot
  return layer;
}

ColouringUI createUI(plat::Group& parent, const ContentArea& a, GlobalTable& GTable, const AppRecord& Appdb) {
  const auto colouring = [&GTable](const std::string& file) { return colouringImage(GTable.imgDir, file); };
  const float w = a.width, h = a.height;
  const bool wide = a.wide();
  const float cx = 0.5f * w, cy = 0.42f * h;  // the picture centre
  const float barY = h - kBarHeight / 2;
  ColouringUI ui;
  plat::Group& g = beginLayout(parent, a, ui);
  ui.border = placeImage(g, "border", colouring("border.png"), cx, cy, 0.9f);
  ui.control_pad = placeImage(g, "control_pad", colouring("control_pad.png"), a.centreX(), barY);
  const float padX = kPadWidth / 2 * (wide ? 1.15f : 1);
  ui.color_pad = placeImage(g, "color_pad", colouring("color_pad.png"), padX, barY, 0.9f);
  const float eraserX = padX + 0.725f * kPadWidth * (wide ? 1.1f : 1);
  ui.EraserImage = placeImage(g, "EraserImage", colouring("eraser.png"), eraserX, barY, 0.9f);
  ui.Clear = addHitArea(g, "Clear", 55, 25, eraserX - 0.205f * kEraserWidth, barY);
  ui.Eraser = addHitArea(g, "Eraser", 44, 25, eraserX + 0.255f * kEraserWidth, barY);

  ui.colorGroup.group = g.add<plat::Group>();
  plat::Group& cg = *ui.colorGroup.group;
  cg.setName("colorGroup");
  ui.colorGroup.rect = cg.add<plat::RoundedRect>(kFrameWidth, kFrameHeight, 10);
  ui.colorGroup.rect->setName("rect");
  // The eraser paints in white, so this fill must stay the same white or erased strokes would
  // show.
  ui.colorGroup.rect->setFill({1, 1, 1, 1});
  ui.colorGroup.rect->setScale(0.8f, 0.8f);
  ui.colorGroup.rect->setPosition(cx, cy);
  ui.paintGroup = static_cast<plat::Group*>(cg.insert(makePaintLayer()));
  // Added after the paint layer so that the picture lies over the paint. The scene listens for
  // strokes on this image and takes its bounds as their limit.
  ui.Image_1 =
      placeImage(cg, "Image_1", colouring("image_" + std::to_string(Appdb.colorlevel()) + ".png"), cx, cy, 0.85f);
  ui.Image_1->setMask(colouring("mask.png"));
  ui.Image_1->setMaskScale(1.95f, 1.75f);

  const float controllerX = eraserX + 0.9f * kEraserWidth * (wide ? 1.2f : 1);
  ui.size_controller =
      placeImage(g, "size_controller", colouring("size_controller.png"), controllerX, barY - 27 / 2.5f, 0.9f);
  ui.Pen = placeImage(g, "Pen", colouring("brush.png"), (wide ? 0.81f : 0.86f) * w, 0.62f * h, 0.9f);
  // Tip 1 matches the scene's first colour, Color[0]. Picking a swatch replaces this image at the
  // same x and y.
  ui.Paintnob = placeImage(g, "Paintnob", tipPath(GTable.imgDir, 1), ui.Pen->x() - 0.04f * 23,
                           ui.Pen->y() - kBrushHeight / 3.08f, 0.9f);
  ui.Popup_pad = placeImage(g, "Popup_pad", colouring("popup_pad.png"), cx, cy, 0.9f);
  ui.Popup_pad->setAlpha(0);
  ui.Saved = placeImage(g, "Saved", colouring("saved_coloring.png"), cx, cy, 0.9f);
  ui.Saved->setAlpha(0);
  ui.NotSaved = placeImage(g, "NotSaved", colouring("not_saved_coloring.png"), cx, cy, 0.9f);
  ui.NotSaved->setAlpha(0);
  // On a wide area this is about 444.6. At width 568 the offset wins and Save lands at 495.3; at
  // 512 the midpoint wins, at 478.3.
  const float controllerRight = controllerX + 0.9f * 86 / 2;
  // The wide placement suits the 568 and 570 areas; on the 512 one it would reach past the right
  // edge, so there the button sits midway between the size controller and the edge.
  const float saveX = std::min(controllerRight + 0.45f * 50 * (wide ? 2.25f : 1.75f), (controllerRight + w) / 2);
  ui.Save = placeImage(g, "Save", colouring("save_button.png"), saveX, barY, 0.75f);

  // Starts about 78.4 left of the pad's centre; the seven steps add up to 157.2, so the last
  // swatch ends 78.8 to the right and the row is nearly centred.
  float across = -kPadWidth / 2.68f;
  for (int i = 0; i < 8; ++i) {
    across += kSwatches[i].stepBefore;
    Swatch* s = g.add<Swatch>(i + 1, kSwatches[i].rgb);
    s->setName("Color" + std::to_string(i + 1));
    s->setAlpha(0);
    s->setPosition(padX + across, barY - kPadHeight / 10);
    ui.Color[i] = s;
  }

  ui.Slider = g.add<plat::Slider>(80, 8, kSliderStart);
  ui.Slider->setName("Slider");
  ui.Slider->setPosition(controllerX, barY + 27 / 10.0f);
  // GTable is captured by reference and must outlive the slider. The scene reads the width as it
  // makes each dot or line, so paint already laid keeps its own.
  ui.Slider->onChange([&GTable](float v) { GTable.lineWidth = brushWidth(v); });

  // HomeButton has to exist before Back, which takes its y; AudioIcon waits for a second call so
  // that it is drawn last.
  addCommonControls(g, a, ui.controls, {Control::HomeButton});
  ui.Back = placeImage(g, "Back", colouring("back.png"), 0.7f * 38, ui.controls.HomeButton->y(), 0.8f);
  addCommonControls(g, a, ui.controls, {Control::AudioIcon});
  return ui;
}

}  // namespace app::colouring
