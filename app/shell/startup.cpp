#include "app/shell/startup.h"

#include <memory>

#include "app/shell/globals.h"
#include "app/shell/leave_question.h"
#include "app/shell/music.h"
#include "app/shell/scene_registry.h"
#include "app/shell/screen.h"
#include "app/shell/settings.h"
#include "platform/scene/scene_manager.h"

namespace app {

namespace {

bool retriveData(plat::Runtime& rt, SettingsFile& file) {
  if (std::optional<AppRecord> saved = file.read()) Appdb = std::move(*saved);
  startTune();
  rt.scenes().gotoScene(kMenuScene, plat::Effect::None);
  return true;
}

// A failed write is not reported to the child: the running app carries on, and the old file stays whole.
bool saveData(SettingsFile& file) {
  file.write(Appdb);
  return true;
}

}  // namespace

void startApp(plat::Runtime& rt) {
  registerScenes(rt.scenes());
  rt.scenes().setPurgeOnSceneChange(true);
  // The status bar: a desktop window has none to hide.
  resetSharedState(rt.animator());
  auto file = std::make_shared<SettingsFile>(rt.folders().documents);
  GTable.retriveData = [&rt, file] { return retriveData(rt, *file); };
  GTable.saveData = [file] { return saveData(*file); };
  loadTune();
  askBeforeLeaving(rt);
  rt.setLifecycleHandler([](plat::LifecycleEvent e) {
    switch (e) {
      case plat::LifecycleEvent::Start: GTable.retriveData(); break;
      case plat::LifecycleEvent::Suspend:
      case plat::LifecycleEvent::Exit: GTable.saveData(); break;
      case plat::LifecycleEvent::Resume: break;
    }
    return true;
  });
}

}  // namespace app
