#pragma once
// The real app on a headless runtime: virtual clock, simulated mixer, offscreen renderer,
// started the way main starts it, driven by taps through the same input path as a child's.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/shell/scene_registry.h"
#include "app/shell/settings.h"
#include "app/shell/startup.h"
#include "platform/audio/audio.h"
#include "platform/display/group.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/headless_app_config.h"

namespace app::testing {

// A documents folder of its own, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("pebble-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string str() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

class AppHarness {
 public:
  explicit AppHarness(const std::string& documents, EmulatedDevice device = {}) {
    rt = plat::Runtime::open(headlessAppConfig(PEBBLE_TEST_CONTENT_DIR, documents, device)).value();
    shell = startApp(*rt);
  }
  ~AppHarness() { rt.reset(); }

  // The start event, then a frame.
  void start() {
    rt->start();
    step(1000.0 / 60);
  }
  void step(double ms) { rt->step(ms); }
  // Steps until a scene change under way has ended.
  void settle() {
    for (int i = 0; i < 120 && rt->scenes().inTransition(); ++i) step(1000.0 / 60);
  }
  void tapAt(float x, float y) { rt->tap(x, y); }
  // A tap on the centre of obj's content bounds.
  void tap(const plat::DisplayObject& obj) {
    const plat::Bounds b = obj.contentBounds();
    tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  const std::string& scene() const { return rt->scenes().currentName(); }
  // Whether the question asked before the app ends is up (leave_question.h).
  bool askingToLeave() const {
    plat::Group& stage = rt->stage();
    for (std::size_t i = 0; i < stage.numChildren(); ++i)
      if (stage.child(i).name() == "leaveQuestion" && stage.child(i).isVisible()) return true;
    return false;
  }
  plat::Audio& audio() { return rt->audio(); }
  // A screen of the test's own under name, attached to this run as the app's are.
  void registerScreen(const std::string& name, SceneFactory factory) {
    app::registerScene(rt->scenes(), shell, name, std::move(factory));
  }

  std::unique_ptr<plat::Runtime> rt;
  std::shared_ptr<Shell> shell;  // what the run shares: GTable, Appdb, pageStash, the tune
};

}  // namespace app::testing
