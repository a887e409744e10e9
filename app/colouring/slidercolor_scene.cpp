#include "app/colouring/slidercolor_scene.h"

#include <memory>

#include "app/shell/globals.h"
#include "app/shell/scene_registry.h"

namespace app::slidercolor {

namespace {
const SceneRegistrar<SlidercolorScene> registrar(kChooserScene);
}  // namespace

SlidercolorScene::SlidercolorScene() : Screen(kChooserScene) {}

void SlidercolorScene::onCreate(plat::Group& view) {
  ui_ = createUI(view);
  opening_.reset();
  useCommonControls(ui_.HomeButton, &ui_.AudioIcon);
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
  const int level = Appdb.colorlevel() + delta;
  if (level < 1 || level > kPictureCount) return;
  Appdb.setColorlevel(level);
  // The new preview takes the old one's size, centre and place in the drawing order.
  plat::Group& g = *ui_.group;
  plat::Image& old = *ui_.image1;
  const std::size_t index = g.indexOf(old);
  auto fresh = std::make_unique<plat::Image>(previewPath(level), old.width(), old.height());
  fresh->setName("image1");
  fresh->setPosition(old.x(), old.y());
  old.removeSelf();
  ui_.image1 = static_cast<plat::Image*>(g.insertAt(std::move(fresh), index));
  listenTaps({ui_.image1});
}

}  // namespace app::slidercolor
