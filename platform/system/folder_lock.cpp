#include "platform/system/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace plat {

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

Result<FolderLock> FolderLock::take(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // A lock works on a file we may only read, as in a folder we may not write into.
  if (fd < 0) {
    const int notMade = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return systemFailure(errno == ENOENT ? notMade : errno);
  }
  int r;
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    const Failure refused = errno == EWOULDBLOCK ? Failure{"another process holds it", EWOULDBLOCK}
                                                 : systemFailure(errno);
    ::close(fd);
    return refused;
  }
  return FolderLock(fd);
}

}  // namespace plat
