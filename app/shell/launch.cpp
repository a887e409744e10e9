#include "app/shell/launch.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "app/videos/remote_video.h"
#include "platform/automation/event_script.h"
#include "platform/system/atomic_file.h"
#include "platform/system/device.h"
#include "platform/system/private_folder.h"

namespace app {

namespace {

// A folder named relative to where the app was started means that folder for the whole run,
// whatever later resolves paths against (the content folder, say).
std::string absoluteFolder(const std::string& folder) {
  if (folder.empty()) return folder;
  std::error_code ec;
  std::string out = std::filesystem::absolute(folder, ec).string();
  // If the name cannot be resolved it is kept as given. Otherwise trailing slashes go, but a lone
  // "/" stays: "/tmp/rec//" becomes "/tmp/rec".
  if (ec) return folder;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The script's text, or why it is refused.
std::optional<std::string> readScript(const std::string& path, std::string& error) {
  plat::Result<std::string> file = plat::readFile(path, plat::kMaxScriptBytes);
  if (file) return std::move(file).value();
  const std::string shown = plat::escapedForTerminal(path);
  // A file refused for what it is, not for what the system said.
  const bool refused = file.failure().error == 0 || file.failure().error == EFBIG;
  if (refused)
    error = "the events file " + shown + " is " + file.reason();
  else
    error = "cannot read the events file " + shown + " (" + file.reason() + ")";
  return std::nullopt;
}

bool takenByAnother(const plat::Result<plat::FolderLock>& lock) { return !lock && lock.failure().error == EWOULDBLOCK; }

// The lock of one documents folder. Where no lock file can be made in it (a folder we may only
// read), the lock is kept in our own runtime folder instead, named after the folder's device and
// inode, so that every spelling of its path and every link to it meet on the same lock.
plat::Result<plat::FolderLock> lockDocuments(const std::string& documents) {
  plat::Result<plat::FolderLock> lock = plat::FolderLock::take(documents, kInstanceLockFile);
  if (lock || takenByAnother(lock)) return lock;
  struct stat st {};
  if (::stat(documents.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return lock;  // nothing there to keep safe
  const std::string name = "documents-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".lock";
  for (const std::string& folder : plat::runtimeFolders()) {
    if (!plat::PrivateFolder::prepare(folder)) continue;
    plat::Result<plat::FolderLock> there = plat::FolderLock::take(folder, name);
    if (there || takenByAnother(there)) return there;
  }
  return lock;
}

// Devices are held in landscape: a screen given in portrait terms is the same screen turned.
PixelSize heldInLandscape(PixelSize s) { return s.height > s.width ? PixelSize{s.height, s.width} : s; }

}  // namespace

Desktop queryDesktop(bool askDisplay) {
  const plat::DeviceInfo info = plat::detectDesktopDevice(0, 0);
  Desktop d{info.model, info.platformName, info.platformVersion};
  if (askDisplay)
    if (std::optional<std::pair<int, int>> size = plat::desktopDisplaySize()) d.display = {size->first, size->second};
  return d;
}

plat::Folders launchFolders(const Options& o) {
  plat::Folders f = plat::defaultFolders(o.content);
  if (o.documents) f.documents = *o.documents;
  if (o.temp) f.temp = *o.temp;
  if (o.pictures) f.pictures = *o.pictures;
  // Done after the overrides, so that default and given folders alike become absolute.
  for (std::string* folder : {&f.content, &f.documents, &f.temp, &f.pictures}) *folder = absoluteFolder(*folder);
  return f;
}

Launch launchConfig(const Options& o, const Desktop& desktop) {
  Launch out;
  plat::RuntimeConfig& c = out.config;
  c.headless = o.headless;
  c.clipLengthMs = clipLengthMs;
  c.fullscreen = o.fullscreen;

  c.folders = launchFolders(o);

  const std::optional<PixelSize> emulated = o.screen ? std::optional(heldInLandscape(*o.screen)) : std::nullopt;
  PixelSize window = kDefaultWindow;
  if (o.window)
    window = *o.window;
  else if (emulated)
    window = *emulated;
  else if (o.fullscreen && !o.headless)
    window = desktop.display;
  const PixelSize screen = emulated ? *emulated : window;

  c.device.model = o.model.value_or(desktop.model);
  c.device.platformName = o.platformName.value_or(desktop.platformName);
  c.device.platformVersion = o.platformVersion.value_or(desktop.platformVersion);
  c.device.screenWidth = screen.width;
  c.device.screenHeight = screen.height;

  out.content = chooseContentArea(c.device.model, screen.width, screen.height);
  c.viewport = viewportFor(out.content, window.width, window.height);

  if (o.events) {
    std::optional<std::string> text = readScript(*o.events, out.error);
    if (!text) return out;
    plat::Result<std::vector<plat::ScriptCommand>> script = plat::parseEventScript(*text, *o.events);
    if (!script) {
      out.error = script.reason();
      return out;
    }
    c.script = std::move(script).value();
  }
  return out;
}

FolderSetup prepareFolders(plat::RuntimeConfig& config) {
  FolderSetup setup;
  const plat::Folders& f = config.folders;
  const std::string documents = plat::escapedForTerminal(f.documents);
  if (const plat::Result<> made = plat::ensureFolder(f.documents); !made)
    setup.notices.push_back("cannot create the folder " + documents + " (" + made.reason() +
                            "); settings will not be saved");
  if (const plat::Result<> made = plat::ensureFolder(f.pictures); !made)
    setup.notices.push_back("cannot create the folder " + plat::escapedForTerminal(f.pictures) + " (" + made.reason() +
                            ")");
  plat::Result<plat::FolderLock> lock = lockDocuments(f.documents);
  if (takenByAnother(lock)) {
    setup.anotherInstance = true;
    setup.notices.push_back("another pebblelite is already running with the documents folder " + documents);
    return setup;
  }
  if (lock) setup.lock.emplace(std::move(lock).value());
  // Checked here and again by the recorder before each recording; refused, it stays unused.
  if (const plat::Result<plat::PrivateFolder> temp = plat::PrivateFolder::prepare(f.temp); !temp) {
    config.recording = false;
    setup.notices.push_back("cannot use the temporary folder " + plat::escapedForTerminal(f.temp) + " (" +
                            temp.reason() + "); recording is off for this run");
  }
  return setup;
}

}  // namespace app
