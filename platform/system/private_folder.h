#pragma once
// A folder that is ours alone (a real folder, not a link, owned by us, mode 0700), held open by
// its descriptor so that files are made inside it and nowhere else, whatever happens to its path.

#include <string>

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
  // on refusal the folder is not open and why() says what is wrong with it.
  static PrivateFolder prepare(const std::string& path);
  // Checks an existing folder without making anything.
  static PrivateFolder check(const std::string& path);

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  const std::string& why() const { return why_; }
  // Removes an old file of that name and creates it afresh (O_EXCL, O_NOFOLLOW, mode 0600) for
  // writing; -1 on failure. The caller owns the descriptor.
  int createFresh(const std::string& name) const;
  // Removes the named file inside the folder; false when there was none or it could not be removed.
  bool remove(const std::string& name) const;

 private:
  static PrivateFolder open(const std::string& path, bool make);
  int fd_ = -1;
  std::string path_;
  std::string why_;
};

}  // namespace plat
