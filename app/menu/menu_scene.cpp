#include "app/menu/menu_scene.h"

#include <string>
#include <utility>

#include "app/shell/music.h"
#include "app/shell/scene_registry.h"

namespace app::menu {

namespace {
const SceneRegistrar<MenuScene> registrar(kMenuScene);
}  // namespace

MenuScene::MenuScene() : LayoutScreen(kMenuScene) {}

void MenuScene::onCreate(plat::Group& view) {
  ui_ = createUI(view, contentArea());
  useCommonControls(ui_.controls);
  listenTaps({ui_.book_icon, ui_.coloring_button, ui_.puzzle_button, ui_.PhotoBooth_button,
              ui_.training_video_icon, ui_.TV, ui_.airship_anim});
}

// The base cancels the flight's tween with everything else the visit started, so a flight
// still under way ends here and never touches the layout after it is gone.
void MenuScene::onExit() { flight_.reset(); }

void MenuScene::tapped(plat::DisplayObject& target) {
  const std::pair<plat::DisplayObject*, const char*> links[] = {
      {ui_.coloring_button, slidercolor::kChooserScene}, {ui_.puzzle_button, sliderpuzzle::kSliderPuzzleScene},
      {ui_.PhotoBooth_button, booth::kBoothScene}, {ui_.training_video_icon, training::kSceneName},
      {ui_.TV, videopage::kSceneName},
  };
  if (&target == ui_.airship_anim) return fly();
  if (&target == ui_.book_icon) {
    // Pausing the tune only when the book can open keeps the menu's tune going if it cannot.
    if (canGo(book::kBookScene)) music().pauseMusic();
    goTo(book::kBookScene, plat::Effect::SlideLeft);
    return;
  }
  for (const auto& [control, scene] : links)
    if (&target == control) goTo(scene, plat::Effect::SlideLeft);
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
