/*
 * Opens a folder, checks its owner and mode through the open descriptor, then creates and removes
 * files relative to that descriptor. Both prepare and check go through open and differ in whether
 * a missing folder is made. A refused folder keeps fd_ at -1, which createFresh and remove test
 * before they act. The descriptor has one owner: moves hand it over and the destructor closes it.
 */
#include "platform/system/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/system/system.h"

namespace plat {

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), why_(std::move(other.why_)) {}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far must be closed before it is overwritten, or it would leak.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    why_ = std::move(other.why_);
  }
  return *this;
}

PrivateFolder::~PrivateFolder() {
  if (fd_ >= 0) ::close(fd_);
}

PrivateFolder PrivateFolder::prepare(const std::string& path) { return open(path, true); }
PrivateFolder PrivateFolder::check(const std::string& path) { return open(path, false); }

PrivateFolder PrivateFolder::open(const std::string& path, bool make) {
  PrivateFolder f;
  f.path_ = path;
  auto refuse = [&f](std::string why) {
    f.why_ = std::move(why);
    return std::move(f);
  };
  if (path.empty()) return refuse("no folder was given");
  if (make) {
    // In /a the last slash is at 0, so there is no parent to make.
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !ensureFolder(path.substr(0, slash)))
      return refuse("its parent folder cannot be made");
    // An existing entry is accepted for now, since the checks after opening decide whether it will
    // do.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return refuse(std::strerror(errno));
  }
  // O_NOFOLLOW refuses a link in the last place; the checks below run on what was opened, so
  // nothing can be swapped in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return refuse(errno == ELOOP || errno == ENOTDIR ? "it is not a folder (or is a link)" : std::strerror(errno));
  struct stat st {};
  std::string why;
  // The mode test includes the setuid, setgid and sticky bits, so 01700 is refused just as 0755
  // is.
  if (::fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISDIR(st.st_mode))
    why = "it is not a folder";
  else if (st.st_uid != ::geteuid())
    why = "it belongs to another user";
  else if ((st.st_mode & 07777) != 0700)
    why = "others may use it (its mode is not 0700)";
  if (!why.empty()) {
    ::close(fd);
    return refuse(why);
  }
  f.fd_ = fd;
  return f;
}

int PrivateFolder::createFresh(const std::string& name) const {
  if (fd_ < 0 || !isPlainFileName(name)) return -1;
  // A missing old file is fine; if the name reappears before the next call, O_EXCL makes that call
  // fail.
  if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT) return -1;
  return ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool PrivateFolder::remove(const std::string& name) const {
  return fd_ >= 0 && isPlainFileName(name) && ::unlinkat(fd_, name.c_str(), 0) == 0;
}

}  // namespace plat
