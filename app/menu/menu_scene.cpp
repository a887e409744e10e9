#include "app/menu/menu_scene.h"

#include <string_view>
#include <utility>

#include "app/shell/music.h"
#include "app/shell/scene_registry.h"

namespace app::menu {

namespace {
constexpr std::string_view kFolders[] = {"image/menu"};
const SceneRegistrar<MenuScene> registrar({.scene = kMenuScene, .folders = kFolders});
}  // namespace

MenuScene::MenuScene() : LayoutScreen(kMenuScene) {}

void MenuScene::onCreate(plat::Group& view) {
  ui_ = createUI(view, contentArea());
  useCommonControls(ui_.controls);
  listenTaps({ui_.airship_anim});
  // Each screen's row names the picture that leads to it.
  for (const ScreenRow* row : screenRows())
    if (row->menuEntry)
      if (plat::DisplayObject* entry = plat::findNamed(*ui_.group, row->menuEntry)) {
        entries_.push_back({entry, row});
        listenTaps({entry});
      }
}

// The base cancels the flight's tween with everything else the visit started, so a flight
// still under way ends here and never touches the layout after it is gone.
void MenuScene::onExit() { flight_.reset(); }

void MenuScene::onDestroy() { entries_.clear(); }

void MenuScene::tapped(plat::DisplayObject& target) {
  if (&target == ui_.airship_anim) return fly();
  for (const auto& [entry, row] : entries_)
    if (&target == entry) {
      if (row->beforeMenuOpens) (music().*row->beforeMenuOpens)();
      goTo(row->scene, plat::Effect::SlideLeft);
      return;
    }
}

void MenuScene::fly() {
  Airship& ship = *ui_.airship_anim;
  if (flight_) return;  // one flight at a time
  plat::TweenSpec spec;
  spec.to = {{plat::Prop::X, ship.oldx - 1.6f * ship.width()}, {plat::Prop::Y, -ship.height()}};
  spec.durationS = kFlightSeconds;
  spec.easing = plat::Easing::Linear;
  spec.onComplete = [this](const plat::TweenInfo& t) {
    auto* flown = static_cast<Airship*>(t.target);
    flown->setPosition(flown->oldx, flown->oldy);
    flight_.reset();
  };
  flight_ = tween(ship, std::move(spec));
}

}  // namespace app::menu
