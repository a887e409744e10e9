#pragma once
// content.page.menu: the hub. Six icons lead to the activities, the airship flies off and back.

#include <optional>

#include "app/menu/menu_ui.h"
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
  void tapped(plat::DisplayObject& target) override;
  void fly();

  std::optional<plat::TweenId> flight_;
};

}  // namespace app::menu
