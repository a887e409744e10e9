#include "app/shell/startup.h"

#include <memory>

#include "app/shell/leave_question.h"
#include "app/shell/scene_registry.h"
#include "app/shell/screen.h"
#include "app/shell/settings.h"
#include "platform/scene/scene_manager.h"

namespace app {

namespace {

bool retriveData(Shell& shell, SettingsFile& file) {
  if (std::optional<AppRecord> saved = file.read()) shell.Appdb = std::move(*saved);
  shell.music.startTune();
  shell.runtime.scenes().gotoScene(kMenuScene, plat::Effect::None);
  return true;
}

// A failed write is not reported to the child: the running app carries on, and the old file stays whole.
bool saveData(const AppRecord& Appdb, SettingsFile& file) {
  file.write(Appdb);
  return true;
}

}  // namespace

std::shared_ptr<Shell> startApp(plat::Runtime& rt) {
  auto shell = std::make_shared<Shell>(rt);
  registerScenes(rt.scenes(), shell);
  rt.scenes().setPurgeOnSceneChange(true);
  // The status bar: a desktop window has none to hide.
  auto file = std::make_shared<SettingsFile>(rt.folders().documents);
  Shell& s = *shell;
  s.GTable.retriveData = [&s, file] { return retriveData(s, *file); };
  s.GTable.saveData = [&s, file] { return saveData(s.Appdb, *file); };
  s.music.loadTune();
  askBeforeLeaving(rt);
  rt.setLifecycleHandler([shell](plat::LifecycleEvent e) {
    switch (e) {
      case plat::LifecycleEvent::Start: shell->GTable.retriveData(); break;
      case plat::LifecycleEvent::Suspend:
      case plat::LifecycleEvent::Exit: shell->GTable.saveData(); break;
      case plat::LifecycleEvent::Resume: break;
    }
    return true;
  });
  return shell;
}

}  // namespace app
