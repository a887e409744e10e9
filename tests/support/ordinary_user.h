#pragma once
// Permissions only mean something to an ordinary user: root reads a file at mode 000 and writes
// into anyone's folder. Run as root, these tests hand their folders to nobody (65534) and run
// the app as nobody through setpriv.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

inline constexpr uid_t kOrdinaryUid = 65534;

// "" when we are an ordinary user already; else the command prefix that drops to uid (nobody
// unless another is named).
inline std::string asOrdinaryUser(uid_t uid = kOrdinaryUid) {
  const std::string id = std::to_string(uid);
  return ::geteuid() == 0 ? "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups " : "";
}

// The folder and everything in it become the ordinary user's (nothing to do when we are one).
inline void handToOrdinaryUser(const std::filesystem::path& folder, uid_t uid = kOrdinaryUid) {
  if (::geteuid() != 0) return;
  if (::chown(folder.c_str(), uid, uid) != 0) return;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (::lchown(e.path().c_str(), uid, uid) != 0) return;
}

// Why the ordinary user cannot run the binary on the content (a build folder it cannot read,
// say), or "" when it can.
inline std::string ordinaryUserCannotRun(const std::string& binary, const std::string& content,
                                         uid_t uid = kOrdinaryUid) {
  const std::string probe = asOrdinaryUser(uid) + "sh -c 'test -x \"$0\" && test -r \"$1/audio/main.mp3\"' '" + binary +
                            "' '" + content + "' 2>/dev/null";
  return std::system(probe.c_str()) == 0 ? "" : "the ordinary user cannot read " + binary + " or " + content;
}

}  // namespace testsupport
