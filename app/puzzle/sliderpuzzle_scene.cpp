#include "app/puzzle/sliderpuzzle_scene.h"

#include "app/puzzle/puzzle_scene.h"
#include "app/shell/chooser.h"
#include "app/shell/globals.h"
#include "app/shell/scene_registry.h"

namespace app::sliderpuzzle {

namespace {
const SceneRegistrar<SliderPuzzleScene> registrar(kSliderPuzzleScene);
}  // namespace

SliderPuzzleScene::SliderPuzzleScene() : Screen(kSliderPuzzleScene) {}

void SliderPuzzleScene::onCreate(plat::Group& view) {
  ui_ = createUI(view);
  useCommonControls(ui_.controls);
  listenTaps({ui_.slide_next, ui_.slide_prev, ui_.image1});
}

void SliderPuzzleScene::onDestroy() { ui_ = {}; }

void SliderPuzzleScene::tapped(plat::DisplayObject& target) {
  if (&target == ui_.image1) {
    goTo(puzzle::kPuzzleScene, plat::Effect::SlideLeft);
  } else if (&target == ui_.slide_next) {
    step(+1);
  } else if (&target == ui_.slide_prev) {
    step(-1);
  }
}

void SliderPuzzleScene::step(int delta) {
  const std::optional<int> level = steppedLevel(Appdb.puzzlelevel(), delta, kPuzzleCount);
  if (!level) return;
  Appdb.setPuzzlelevel(*level);
  // The old preview's handler goes with it (the base forgets destroyed objects).
  ui_.image1 = replacePreview(*ui_.image1, previewPath(*level));
  listenTaps({ui_.image1});
}

}  // namespace app::sliderpuzzle
