/*
 * Finds the user's folders from environment variables, with fallbacks below the home folder, and
 * wraps the few file calls that work on them. defaultFolders only puts paths together and creates
 * nothing, which is left to ensureFolder. The file calls report failure as a Result whose error is
 * an errno value, so that callers can branch on it.
 */
#include "platform/system/system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace plat {

namespace {

std::string homeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// XDG_PICTURES_DIR="$HOME/Pictures" in the user-dirs file, with $HOME expanded.
std::string xdgPicturesFolder(const std::string& home) {
  std::ifstream in(envOr("XDG_CONFIG_HOME", home + "/.config") + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // "$HOME" is five characters: with home /home/a, "$HOME/Pictures" becomes /home/a/Pictures.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // A value that is empty or still relative is passed over, and a later line may supply one.
    if (!value.empty() && value.front() == '/') return value;
  }
  return home + "/Pictures";
}

}  // namespace

std::string Folders::resolve(const std::string& path) const {
  if (!path.empty() && path.front() == '/') return path;
  const std::string prefix = "content/";
  std::string rest = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
  return content + "/" + rest;
}

Folders defaultFolders(const std::string& contentDir) {
  std::string home = homeFolder();
  Folders f;
  f.content = contentDir;
  f.documents = envOr("XDG_DATA_HOME", home + "/.local/share") + "/pebblelite";
  // runtimeFolders() adds its temp entry unconditionally, so front() has an element to return.
  f.temp = runtimeFolders().front();
  f.pictures = xdgPicturesFolder(home) + "/pebblelite";
  f.cache = envOr("XDG_CACHE_HOME", home + "/.cache") + "/pebblelite";
  return f;
}

std::vector<std::string> runtimeFolders() {
  // The session's own runtime folder is private already; a shared temp folder needs our uid in
  // the name, and the folder is checked before use either way.
  std::vector<std::string> out;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') out.push_back(std::string(runtime) + "/pebblelite");
  out.push_back(envOr("TMPDIR", "/tmp") + "/pebblelite-" + std::to_string(getuid()));
  return out;
}

Result<> ensureFolder(const std::string& path) {
  if (path.empty()) return Failure{"no folder was given", ENOENT};
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return Failure{path + " is not a folder", ENOTDIR};
  }
  std::size_t slash = path.find_last_of('/');
  // "/a" has its only slash at 0, which ends the recursion before the root.
  if (slash != std::string::npos && slash > 0)
    if (Result<> parent = ensureFolder(path.substr(0, slash)); !parent) return parent;
  // EEXIST counts as done: another process may have made the folder since the stat, and for
  // "/a/b/" the recursion has just made "/a/b".
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return {};
  return systemFailure(errno);
}

Result<> deleteFile(const std::string& path) {
  if (unlink(path.c_str()) == 0) return {};
  return systemFailure(errno);
}

// System calls stop reading at a NUL, so a name holding one would reach a different file.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace plat
