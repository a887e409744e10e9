#include "platform/media/photos/new_picture_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>

#include "platform/system/atomic_file.h"
#include "platform/system/rename_no_replace.h"
#include "platform/system/system.h"

namespace plat {

namespace {

// A picture being written is ".pebblelite-PID-N.png.part" until it has its name.
const std::string kStagedPrefix = ".pebblelite-", kStagedSuffix = ".png.part";

// The pid in a staged picture's name, or 0.
long stagedPictureWriter(const std::string& name) {
  if (name.rfind(kStagedPrefix, 0) != 0 || !name.ends_with(kStagedSuffix)) return 0;
  const char* first = name.data() + kStagedPrefix.size();
  const char* last = name.data() + name.size() - kStagedSuffix.size();
  long pid = 0;
  auto [end, ec] = std::from_chars(first, last, pid);
  return ec == std::errc() && end != first && end != last && *end == '-' ? pid : 0;
}

// The folder, made first when it is missing; -1 with error set when it cannot be used.
int openFolder(const std::string& folder, int& error) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 && errno == ENOENT) {
    const Result<> made = ensureFolder(folder);
    dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The folder's own error (a read-only parent) says more than "no such file".
    if (dir < 0) error = !made && made.failure().error != 0 ? made.failure().error : errno;
    return dir;
  }
  if (dir < 0) error = errno;
  return dir;
}

// Writes a new file relative to dir; on failure nothing of it is left and the errno is returned.
int writeExclusively(int dir, const std::string& name, const std::string& data) {
  const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const Result<> written = writeAll(fd, data.data(), data.size());
  int error = !written ? written.failure().error : ::fsync(fd) != 0 ? errno : 0;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlinkat(dir, name.c_str(), 0);
  return error;
}

// Errors by which a filesystem says it has no such way of naming a file (FAT has no hard links;
// older kernels and some network filesystems take no rename flags). A file just written has one
// link, so "too many links" comes only from a filesystem that allows no second one (a browser's
// in-memory one).
bool lacksTheWay(Publish way, int error) {
  if (way == Publish::HardLink) return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
  return error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

}  // namespace

Result<std::string> writeNewPicture(const std::string& folder, const std::string& data,
                                    const std::function<std::string(int)>& nameFor, Publish first) {
  static std::atomic<unsigned> counter{0};
  struct {
    std::string path;
    int error = 0;
  } out;
  const int dir = openFolder(folder, out.error);
  if (dir < 0) return systemFailure(out.error);
  // The whole file is written under a hidden name first and then given its own, so the name
  // never shows a part-written picture; only the last fallback writes under the name itself.
  const std::string staged = kStagedPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + kStagedSuffix;
  Publish way = first;
  if (way != Publish::ExclusiveCreate) out.error = writeExclusively(dir, staged, data);
  for (int n = 1; n <= 1000 && out.error == 0 && out.path.empty();) {
    const std::string name = nameFor(n);
    int result = 0;
    switch (way) {
      case Publish::HardLink: result = ::linkat(dir, staged.c_str(), dir, name.c_str(), 0) == 0 ? 0 : errno; break;
      case Publish::RenameNoReplace:
        if (const Result<> renamed = renameNoReplace(dir, staged.c_str(), name.c_str()); !renamed)
          result = renamed.failure().error;
        break;
      case Publish::ExclusiveCreate: result = writeExclusively(dir, name, data); break;
    }
    if (result == 0) {
      out.path = folder + "/" + name;
    } else if (result == EEXIST) {
      ++n;  // someone has the name: the next one, never over theirs
    } else if (way != Publish::ExclusiveCreate && lacksTheWay(way, result)) {
      way = way == Publish::HardLink ? Publish::RenameNoReplace : Publish::ExclusiveCreate;  // the same name again
    } else {
      out.error = result;
    }
  }
  if (out.path.empty() && out.error == 0) out.error = EEXIST;  // a thousand names taken
  if (first != Publish::ExclusiveCreate) ::unlinkat(dir, staged.c_str(), 0);  // gone already after a rename
  if (!out.path.empty()) ::fsync(dir);
  ::close(dir);
  if (out.error != 0) return systemFailure(out.error);
  return out.path;
}

int sweepStalePictureParts(const std::string& folder) { return sweepTemporariesOfDeadWriters(folder, stagedPictureWriter); }

}  // namespace plat
