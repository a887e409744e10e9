#pragma once
// One process at a time per folder: an advisory lock on a file inside it, held while the lock
// object lives and let go by the system however the process ends.

#include <string>

#include "platform/system/result.h"

namespace plat {

class FolderLock {
 public:
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock();
  // Tries once, without waiting, to take the lock file `name` in folder (the file made if missing).
  // Fails with EWOULDBLOCK while another holds it, and with the system's reason when the file
  // cannot be made or opened there (a read-only folder, say).
  static Result<FolderLock> take(const std::string& folder, const std::string& name);

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace plat
