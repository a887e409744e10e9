#pragma once
// What the app asks of the system: the device, its folders, lifecycle events.

#include <string>
#include <vector>

#include "platform/system/result.h"

namespace plat {

struct DeviceInfo {
  std::string model;            // e.g. "iPad8,1", or the desktop's product name
  std::string platformName;     // "Linux", "Android", "iPhone OS", ...
  std::string platformVersion;
  int screenWidth = 0, screenHeight = 0;  // pixels, as the device is held
};

struct Folders {
  std::string content;    // the resource folder: "content/..." paths resolve inside it
  std::string documents;  // persistent per-user data
  std::string temp;
  std::string pictures;   // the photo library
  std::string cache;      // what can be made again (photo thumbnails); empty for none
  // "content/image/a.png" -> <content>/image/a.png; absolute paths are returned as they are.
  std::string resolve(const std::string& path) const;
};

// Defaults: XDG data home / pebblelite; the first of runtimeFolders(); XDG pictures / pebblelite;
// XDG cache home / pebblelite.
Folders defaultFolders(const std::string& contentDir);
// The user's own folders for what lasts only while the app runs, best first:
// $XDG_RUNTIME_DIR/pebblelite (when set), then the system temp folder / pebblelite-UID.
std::vector<std::string> runtimeFolders();
// Creates a folder and its parents; fails with the reason the first that could not be made
// gave (ENOTDIR: something else is in a folder's place).
Result<> ensureFolder(const std::string& path);
// Fails with the system's reason (ENOENT: there was no such file).
Result<> deleteFile(const std::string& path);
// A name of one file inside a folder: not empty, no '/', not "." or "..", no NUL.
bool isPlainFileName(const std::string& name);

enum class LifecycleEvent { Start, Suspend, Resume, Exit };

}  // namespace plat
