#pragma once
// A headless runtime for tests: offscreen renderer, simulated mixer, virtual clock, and documents,
// temp and pictures folders of its own under a fresh temporary folder that goes with it.
// Content is the generated content folder of the build.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/viewport.h"
#include "platform/runtime/runtime.h"

namespace testsupport {

struct HeadlessOptions {
  float contentWidth = 480, contentHeight = 320;
  plat::Scaling scaling = plat::Scaling::Letterbox;
  int pixelWidth = 480, pixelHeight = 320;
  std::string content = PEBBLE_TEST_CONTENT_DIR;
  std::string model = "Desktop";
  std::vector<plat::ScriptCommand> script;
};

// A fresh folder under the system's temp folder, removed with everything in it on destruction.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  // path()/name
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class HeadlessRuntime {
 public:
  explicit HeadlessRuntime(HeadlessOptions options = {});
  plat::Runtime& rt() { return *runtime_; }
  plat::Runtime* operator->() { return runtime_.get(); }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;  // outlives the runtime, which may write into it until the end
  std::unique_ptr<plat::Runtime> runtime_;
};

// The config HeadlessRuntime uses, for tests that build a Runtime themselves.
plat::RuntimeConfig headlessConfig(const HeadlessOptions& options, const std::string& folder);

}  // namespace testsupport
