#include "app/colouring/slidercolor_scene.h"

#include "app/shell/chooser.h"
#include "app/shell/globals.h"
#include "app/shell/scene_registry.h"

namespace app::slidercolor {

namespace {
const SceneRegistrar<SlidercolorScene> registrar(kChooserScene);
}  // namespace

SlidercolorScene::SlidercolorScene() : Screen(kChooserScene) {}

void SlidercolorScene::onCreate(plat::Group& view) {
  ui_ = createUI(view);
  useCommonControls(ui_.controls);
  listenTaps({ui_.slide_next, ui_.slide_prev, ui_.image1});
}

// The base cancels the wait with the visit's other timers: leaving through the home button
// within the wait never leads on to the colouring screen.
void SlidercolorScene::onExit() { opening_.reset(); }

void SlidercolorScene::onDestroy() { ui_ = {}; }

void SlidercolorScene::tapped(plat::DisplayObject& target) {
  if (&target == ui_.slide_next) return step(+1);
  if (&target == ui_.slide_prev) return step(-1);
  if (&target == ui_.image1 && !opening_) {
    opening_ = after(kOpenDelayMs, [this] {
      opening_.reset();
      goTo(kColouringScene, plat::Effect::SlideLeft);
    });
  }
}

void SlidercolorScene::step(int delta) {
  const std::optional<int> level = steppedLevel(Appdb.colorlevel(), delta, kPictureCount);
  if (!level) return;
  Appdb.setColorlevel(*level);
  // The old preview's handler goes with it (the base forgets destroyed objects).
  ui_.image1 = replacePreview(*ui_.image1, previewPath(*level));
  listenTaps({ui_.image1});
}

}  // namespace app::slidercolor
