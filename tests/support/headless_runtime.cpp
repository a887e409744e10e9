/*
 * Builds a runtime on a throwaway folder. The temporary folder is created first, a config is
 * derived from the options with its writable folders placed inside it, and the runtime is opened
 * from that config.
 */
#include "support/headless_runtime.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/system/private_folder.h"
#include "platform/system/system.h"

namespace testsupport {

TempFolder::TempFolder() {
  // mkdtemp replaces the six X's in place, so base holds the real folder name once it returns.
  std::string base = std::filesystem::temp_directory_path().string() + "/pebble-test-XXXXXX";
  if (!mkdtemp(base.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = base;
}

TempFolder::~TempFolder() {
  // With an error_code remove_all reports a failure instead of throwing, which a destructor must
  // not do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

plat::RuntimeConfig headlessConfig(const HeadlessOptions& o, const std::string& folder) {
  plat::RuntimeConfig c;
  c.headless = true;
  c.viewport = plat::computeViewport(o.contentWidth, o.contentHeight, o.scaling, o.pixelWidth, o.pixelHeight);
  c.folders.content = o.content;
  c.folders.documents = folder + "/documents";
  c.folders.temp = folder + "/temp";
  c.folders.pictures = folder + "/pictures";
  c.folders.cache = folder + "/cache";
  for (const std::string* f : {&c.folders.documents, &c.folders.pictures}) (void)plat::ensureFolder(*f);
  (void)plat::PrivateFolder::prepare(c.folders.temp);
  c.device = {o.model, "Linux", "test", o.pixelWidth, o.pixelHeight};
  c.script = o.script;
  return c;
}

HeadlessRuntime::HeadlessRuntime(HeadlessOptions options)
    : runtime_(plat::Runtime::open(headlessConfig(options, folder_.path())).value()) {}

}  // namespace testsupport
