#include "app/colouring/colouring_scene.h"

#include <memory>

#include "app/colouring/slidercolor_scene.h"
#include "app/shell/save_to_library.h"
#include "app/shell/scene_registry.h"
#include "platform/input/events.h"

namespace app::colouring {

namespace {

const SceneRegistrar<ColouringScene> registrar({.scene = kColouringScene, .folders = slidercolor::kColouringFolders});

plat::Color fraction(const std::array<int, 3>& rgb) {
  return {static_cast<float>(rgb[0]) / 255, static_cast<float>(rgb[1]) / 255, static_cast<float>(rgb[2]) / 255, 1};
}

bool strictlyInside(const plat::Bounds& b, float x, float y) {
  return b.xMin < x && x < b.xMax && b.yMin < y && y < b.yMax;
}

}  // namespace

ColouringScene::ColouringScene() : LayoutScreen(kColouringScene) {}

void ColouringScene::onCreate(plat::Group& view) {
  ui_ = createUI(view, contentArea(), GTable(), Appdb());
  colour_ = ui_.Color[0]->rgb;
  // The logo sits in the drawing area's top right corner, above everything, so that paint never
  // covers it and every saved picture carries it. The view may still be off screen here.
  const plat::Point origin = view.localToContent({0, 0});
  plat::Bounds area = ui_.colorGroup.rect->contentBounds();
  area = {area.xMin - origin.x, area.yMin - origin.y, area.xMax - origin.x, area.yMax - origin.y};
  const plat::Point at = logoInside(area);
  logo_ = makeLogo(view, at.x, at.y, "logo");

  useCommonControls(ui_.controls);
  listenTaps({ui_.Save, ui_.Back, ui_.Pen, ui_.Eraser, ui_.Clear, ui_.Paintnob});
  for (Swatch* s : ui_.Color) listenTaps({s});
  listenTouch(*ui_.Image_1, [this](const plat::TouchEvent& e) { return touched(e); });
}

void ColouringScene::onEnter() { bounds_ = ui_.Image_1->contentBounds(); }

// The base cancels the popup's timer with the visit's other timers.
void ColouringScene::onExit() { popupTimer_.reset(); }

void ColouringScene::onDestroy() {
  logo_ = nullptr;
  line_ = nullptr;
}

bool ColouringScene::touched(const plat::TouchEvent& e) {
  if (!strictlyInside(bounds_, e.x, e.y)) return true;
  const plat::Point at = ui_.paintGroup->contentToLocal({e.x, e.y});
  switch (e.phase) {
    case plat::Phase::Began:
      strokeOpen_ = true;
      strokeStart_ = at;
      addDot(at);
      startLine(at);
      break;
    case plat::Phase::Moved:
      if (!strokeOpen_) break;
      if (!line_) startLine(at);
      line_->append(at);
      addDot(at);
      break;
    case plat::Phase::Ended:
    case plat::Phase::Cancelled:
      addDot(at);
      strokeOpen_ = false;
      line_ = nullptr;
      break;
  }
  return true;
}

// Paint is made whole before it goes into the layer: a change to an object already in a cached
// layer redraws the whole layer, an object appended is drawn into it once.
void ColouringScene::addDot(plat::Point at) {
  auto dot = std::make_unique<plat::Circle>(static_cast<float>(GTable().lineWidth / 2));
  dot->setFill(fraction(colour_));
  dot->setPosition(at.x, at.y);
  ui_.paintGroup->insert(std::move(dot));
}

void ColouringScene::startLine(plat::Point at) {
  auto line = std::make_unique<plat::Polyline>(at, at);
  line->setStroke(fraction(colour_), static_cast<float>(GTable().lineWidth));
  line_ = static_cast<plat::Polyline*>(ui_.paintGroup->insert(std::move(line)));
}

void ColouringScene::tapped(plat::DisplayObject& target) {
  if (auto* swatch = dynamic_cast<Swatch*>(&target)) return pick(*swatch);
  if (&target == ui_.Eraser) {
    colour_ = kEraserRgb;
  } else if (&target == ui_.Clear) {
    clear();
  } else if (&target == ui_.Save) {
    save();
  } else if (&target == ui_.Back) {
    goTo(slidercolor::kSliderColorScene, plat::Effect::SlideRight);
  }
}

void ColouringScene::pick(const Swatch& swatch) {
  colour_ = swatch.rgb;
  // Exchanged tips are drawn at their full size, a little larger than the layout's first one.
  plat::Image& old = *ui_.Paintnob;
  const float x = old.x(), y = old.y();
  old.removeSelf();
  ui_.Paintnob = addImage(*ui_.group, tipPath(GTable().imgDir, swatch.id));
  ui_.Paintnob->setName("Paintnob");
  ui_.Paintnob->setPosition(x, y);
  listenTaps({ui_.Paintnob});
}

void ColouringScene::clear() {
  plat::Group& layers = *ui_.colorGroup.group;
  const std::size_t index = layers.indexOf(*ui_.paintGroup);
  ui_.paintGroup->removeSelf();
  line_ = nullptr;  // an open stroke goes on with a new line from its next point
  ui_.paintGroup = static_cast<plat::Group*>(layers.insertAt(makePaintLayer(), index));
}

void ColouringScene::save() {
  // A popup still up from the save before is no part of the picture; a failed save says so.
  saveToLibrary(ui_.colorGroup.rect->contentBounds(), {ui_.Popup_pad, ui_.Saved, ui_.NotSaved}, [this](bool stored) {
    const SaveNotice notice{ui_.Popup_pad, ui_.Saved, ui_.NotSaved};
    notice.show(stored);
    if (popupTimer_) return;  // a later save in the series does not move the popup's end
    popupTimer_ = after(kPopupMs, [this, notice] {
      notice.hide();
      popupTimer_.reset();
    });
  });
}

}  // namespace app::colouring
