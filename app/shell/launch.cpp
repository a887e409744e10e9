#include "app/shell/launch.h"

#include <sys/stat.h>

#include <cstring>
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
  if (ec) return folder;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The script's text, or why it is refused.
std::optional<std::string> readScript(const std::string& path, std::string& error) {
  const plat::FileRead file = plat::readFile(path, plat::kMaxScriptBytes);
  const std::string shown = plat::escapedForTerminal(path);
  switch (file.failure) {
    case plat::ReadFailure::None: return file.text;
    case plat::ReadFailure::NotRegular: error = "the events file " + shown + " is not a regular file"; break;
    case plat::ReadFailure::TooLarge: error = "the events file " + shown + " is larger than 64 MB"; break;
    case plat::ReadFailure::Missing:
    case plat::ReadFailure::Unreadable:
      error = "cannot read the events file " + shown + " (" + std::strerror(file.error) + ")";
      break;
  }
  return std::nullopt;
}

// The lock of one documents folder. Where no lock file can be made in it (a folder we may only
// read), the lock is kept in our own runtime folder instead, named after the folder's device and
// inode, so that every spelling of its path and every link to it meet on the same lock.
plat::FolderLock lockDocuments(const std::string& documents) {
  plat::FolderLock lock = plat::FolderLock::take(documents, kInstanceLockFile);
  if (lock.state() != plat::FolderLock::State::Unavailable) return lock;
  struct stat st {};
  if (::stat(documents.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return lock;  // nothing there to keep safe
  const std::string name = "documents-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".lock";
  for (const std::string& folder : plat::runtimeFolders()) {
    if (!plat::PrivateFolder::prepare(folder).isOpen()) continue;
    plat::FolderLock there = plat::FolderLock::take(folder, name);
    if (there.state() != plat::FolderLock::State::Unavailable) return there;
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
    plat::ParsedScript script = plat::parseEventScript(*text, *o.events);
    if (script.error) {
      out.error = script.error->message;
      return out;
    }
    c.script = std::move(script.commands);
  }
  return out;
}

FolderSetup prepareFolders(plat::RuntimeConfig& config) {
  FolderSetup setup;
  const plat::Folders& f = config.folders;
  const std::string documents = plat::escapedForTerminal(f.documents);
  if (!plat::ensureFolder(f.documents))
    setup.notices.push_back("cannot create the folder " + documents + "; settings will not be saved");
  if (!plat::ensureFolder(f.pictures))
    setup.notices.push_back("cannot create the folder " + plat::escapedForTerminal(f.pictures));
  plat::FolderLock lock = lockDocuments(f.documents);
  if (lock.state() == plat::FolderLock::State::TakenByAnother) {
    setup.anotherInstance = true;
    setup.notices.push_back("another pebblelite is already running with the documents folder " + documents);
    return setup;
  }
  setup.lock.emplace(std::move(lock));
  // Checked here and again by the recorder before each recording; refused, it stays unused.
  const plat::PrivateFolder temp = plat::PrivateFolder::prepare(f.temp);
  if (!temp.isOpen()) {
    config.recording = false;
    setup.notices.push_back("cannot use the temporary folder " + plat::escapedForTerminal(f.temp) + " (" + temp.why() +
                            "); recording is off for this run");
  }
  return setup;
}

}  // namespace app
