#pragma once
// content.page.menu: the hub. Its pictures lead to the screens whose rows name them, the airship
// flies off and back.

#include <optional>
#include <utility>
#include <vector>

#include "app/menu/menu_ui.h"
#include "app/shell/scene_registry.h"
#include "app/shell/screen.h"

namespace app::menu {

inline constexpr double kFlightSeconds = 4;

class MenuScene : public LayoutScreen<MenuUI> {
 public:
  MenuScene();
  // The flight under way, if any.
  std::optional<plat::TweenId> flight() const { return flight_; }

 private:
  void onCreate(plat::Group& view) override;
  void onExit() override;
  void onDestroy() override;
  void tapped(plat::DisplayObject& target) override;
  void fly();

  // The pictures that lead to a screen, with the screen's row.
  std::vector<std::pair<plat::DisplayObject*, const ScreenRow*>> entries_;
  std::optional<plat::TweenId> flight_;
};

}  // namespace app::menu
