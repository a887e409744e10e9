#pragma once
// content.page.slidercolor: steps through the seven colouring pictures and opens the one on show.

#include <optional>

#include "app/colouring/slidercolor_ui.h"
#include "app/shell/screen.h"

namespace app::slidercolor {

// How long the chooser waits after a tap on the preview before the colouring screen slides in.
inline constexpr double kOpenDelayMs = 500;

class SlidercolorScene : public Screen {
 public:
  SlidercolorScene();
  // The layout of the current visit (empty outside create..destroy).
  const SlidercolorUI& ui() const { return ui_; }
  // Whether a tap on the preview is waiting to open the colouring screen.
  bool opening() const { return opening_.has_value(); }

 private:
  void onCreate(plat::Group& view) override;
  void onExit() override;
  void onDestroy() override;
  void tapped(plat::DisplayObject& target) override;
  void step(int delta);

  SlidercolorUI ui_;
  std::optional<plat::TimerId> opening_;
};

}  // namespace app::slidercolor
