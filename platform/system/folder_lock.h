#pragma once
// One process at a time per folder: an advisory lock on a file inside it, held while the lock
// object lives and let go by the system however the process ends.

#include <string>

namespace plat {

class FolderLock {
 public:
  enum class State { Held, TakenByAnother, Unavailable };
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock();
  // Tries once, without waiting, to take the lock file `name` in folder (the file made if missing).
  // Unavailable: the file cannot be made or opened there (a read-only folder, say).
  static FolderLock take(const std::string& folder, const std::string& name);
  State state() const { return state_; }

 private:
  FolderLock() = default;
  int fd_ = -1;
  State state_ = State::Unavailable;
};

}  // namespace plat
