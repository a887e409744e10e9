/*
 * Opens a folder, checks the opened descriptor rather than the path, and then works on files
 * relative to that descriptor. Both factories go through open, which hands over an object only
 * when every check passed. The object owns the descriptor, with -1 meaning none; moving passes it
 * on, so it is closed once.
 */
#include "platform/system/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/system/system.h"

namespace plat {

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

// The folder held so far is closed first; without the self test, that would close the very
// descriptor being kept.
PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

PrivateFolder::~PrivateFolder() {
  if (fd_ >= 0) ::close(fd_);
}

Result<PrivateFolder> PrivateFolder::prepare(const std::string& path) { return open(path, true); }
Result<PrivateFolder> PrivateFolder::check(const std::string& path) { return open(path, false); }

Result<PrivateFolder> PrivateFolder::open(const std::string& path, bool make) {
  if (path.empty()) return Failure{"no folder was given", ENOENT};
  if (make) {
    const std::size_t slash = path.find_last_of('/');
    // A bare name or one directly under the root, such as "/x", has no parent to make.
    if (slash != std::string::npos && slash > 0)
      if (Result<> parent = ensureFolder(path.substr(0, slash)); !parent)
        return Failure{"its parent folder cannot be made: " + parent.reason(), parent.failure().error};
    // EEXIST is no failure here: whatever already has the name is judged by the checks below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return systemFailure(errno);
  }
  // O_NOFOLLOW refuses a link in the last place; the checks below run on what was opened, so
  // nothing can be swapped in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR) return Failure{"it is not a folder (or is a link)", ENOTDIR};
    return systemFailure(errno);
  }
  // The first failing check gives the reason. The mode must be exactly 0700, so 0750 is refused,
  // and so is 0500 or a set sticky bit.
  struct stat st {};
  std::optional<Failure> refused;
  if (::fstat(fd, &st) != 0)
    refused = systemFailure(errno);
  else if (!S_ISDIR(st.st_mode))
    refused = Failure{"it is not a folder", ENOTDIR};
  else if (st.st_uid != ::geteuid())
    refused = Failure{"it belongs to another user", EPERM};
  else if ((st.st_mode & 07777) != 0700)
    refused = Failure{"others may use it (its mode is not 0700)", EPERM};
  if (refused) {
    ::close(fd);
    return *refused;
  }
  PrivateFolder f;
  f.path_ = path;
  f.fd_ = fd;
  return f;
}

Result<int> PrivateFolder::createFresh(const std::string& name) const {
  if (fd_ < 0) return Failure{"the folder is not open", EBADF};
  if (!isPlainFileName(name)) return Failure{"not a plain file name", EINVAL};
  // A missing old file is fine. Should the name reappear before the next call, O_EXCL makes that
  // call fail instead of opening a file made by someone else.
  if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT) return systemFailure(errno);
  const int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return systemFailure(errno);
  return fd;
}

Result<> PrivateFolder::remove(const std::string& name) const {
  if (fd_ < 0) return Failure{"the folder is not open", EBADF};
  if (!isPlainFileName(name)) return Failure{"not a plain file name", EINVAL};
  // With flags 0 this removes no subfolder, and unlike in createFresh a missing file is a failure.
  if (::unlinkat(fd_, name.c_str(), 0) != 0) return systemFailure(errno);
  return {};
}

}  // namespace plat
