#pragma once
// A picture chooser's scene: the arrows step the level kept in Appdb one at a time without
// wrapping around, each step showing its preview in the old one's place; a tap on the preview
// opens the activity, at once or after a wait. Each chooser is this scene given its table.

#include <optional>
#include <string>

#include "app/shell/chooser_ui.h"
#include "app/shell/globals.h"
#include "app/shell/scene_registry.h"
#include "app/shell/screen.h"

namespace app {

struct ChooserTable {
  ChooserLayout layout;
  int count;       // the levels are 1..count
  int (AppRecord::*level)() const;  // the level on show, as Appdb keeps it
  void (AppRecord::*setLevel)(int);
  const char* opens;   // the scene a tap on the preview leads to, with the slide-left transition
  double openDelayMs;  // 0: at once; else one tap waits this long and later taps change nothing
};

// Registers the chooser that table describes as the screen of row; table must last the run.
bool registerChooser(const ScreenRow& row, const ChooserTable& table);
// The level one step (delta +1 or -1) from level within 1..count; nothing past either end.
std::optional<int> steppedLevel(int level, int delta, int count);

class ChooserScene : public LayoutScreen<ChooserUI> {
 public:
  // table must outlive the scene.
  ChooserScene(std::string sceneName, const ChooserTable& table);
  // Whether a tap on the preview is waiting to open the activity.
  bool opening() const { return opening_.has_value(); }

 private:
  void onCreate(plat::Group& view) override;
  void onExit() override;
  void tapped(plat::DisplayObject& target) override;
  void open();
  void step(int delta);

  const ChooserTable& table_;
  std::optional<plat::TimerId> opening_;
};

}  // namespace app
