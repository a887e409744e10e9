#pragma once
// A folder that is ours alone (a real folder, not a link, owned by us, mode 0700), held open by
// its descriptor so that files are made inside it and nowhere else, whatever happens to its path.

#include <string>

#include "platform/system/result.h"

namespace plat {

class PrivateFolder {
 public:
  PrivateFolder() = default;
  PrivateFolder(PrivateFolder&& other) noexcept;
  PrivateFolder& operator=(PrivateFolder&& other) noexcept;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder();

  // Makes the folder (0700) if it is missing, its parents as ordinary folders, then checks it;
  // a refusal says what is wrong with it ("it belongs to another user").
  static Result<PrivateFolder> prepare(const std::string& path);
  // Checks an existing folder without making anything.
  static Result<PrivateFolder> check(const std::string& path);

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Removes an old file of that name and creates it afresh (O_EXCL, O_NOFOLLOW, mode 0600) for
  // writing: the descriptor, which the caller owns.
  Result<int> createFresh(const std::string& name) const;
  // Removes the named file inside the folder (ENOENT: there was none).
  Result<> remove(const std::string& name) const;

 private:
  static Result<PrivateFolder> open(const std::string& path, bool make);
  int fd_ = -1;
  std::string path_;
};

}  // namespace plat
