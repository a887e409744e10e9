#include "app/shell/chooser_scene.h"

#include <memory>
#include <string>
#include <utility>

namespace app {

bool registerChooser(const ScreenRow& row, const ChooserTable& table) {
  return registerScreen(row, [scene = row.scene, &table] { return std::make_unique<ChooserScene>(scene, table); });
}

std::optional<int> steppedLevel(int level, int delta, int count) {
  const int stepped = level + delta;
  if (stepped < 1 || stepped > count) return std::nullopt;
  return stepped;
}

ChooserScene::ChooserScene(std::string sceneName, const ChooserTable& table)
    : LayoutScreen(std::move(sceneName)), table_(table) {}

void ChooserScene::onCreate(plat::Group& view) {
  ui_ = createChooserUI(view, contentArea(), table_.layout, (Appdb().*table_.level)());
  useCommonControls(ui_.controls);
  listenTaps({ui_.slide_next, ui_.slide_prev, ui_.image1});
}

// The base cancels the wait with the visit's other timers: leaving through the home button
// within the wait never leads on to the activity.
void ChooserScene::onExit() { opening_.reset(); }

void ChooserScene::tapped(plat::DisplayObject& target) {
  if (&target == ui_.slide_next) return step(+1);
  if (&target == ui_.slide_prev) return step(-1);
  if (&target == ui_.image1) open();
}

void ChooserScene::open() {
  if (table_.openDelayMs <= 0) {
    goTo(table_.opens, plat::Effect::SlideLeft);
    return;
  }
  if (opening_) return;
  opening_ = after(table_.openDelayMs, [this] {
    opening_.reset();
    goTo(table_.opens, plat::Effect::SlideLeft);
  });
}

void ChooserScene::step(int delta) {
  const std::optional<int> level = steppedLevel((Appdb().*table_.level)(), delta, table_.count);
  if (!level) return;
  (Appdb().*table_.setLevel)(*level);
  // The old preview's handler goes with it (the base forgets destroyed objects).
  replacePreview(ui_, table_.layout, *level);
  listenTaps({ui_.image1});
}

}  // namespace app
