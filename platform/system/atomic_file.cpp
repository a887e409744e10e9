/*
 * Replaces, cleans up after and reads whole files using plain system calls. A write goes to a
 * sibling file whose name carries the writer's pid; the sweep later parses that pid back out of
 * the name to tell leftovers of dead processes from files still in use, so the two name formats
 * must change together. Reading opens without blocking, checks what was opened, then reads under a
 * cap. Errors travel as errno values, so each is captured before another call can overwrite it.
 */
#include "platform/system/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>

namespace plat {

namespace {

struct PathParts {
  std::string folder, prefix, base;  // prefix: the folder with its slash, "" for a bare name
};

// "x/y.json" gives "x", "x/" and "y.json"; "/y" gives "/", "/" and "y". A path ending in a slash
// has an empty base, which writeFileAtomically refuses.
PathParts split(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", "", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(0, slash + 1), path.substr(slash + 1)};
}

// ".pebblelite.json.tmp-" for "pebblelite.json": followed by the writer's pid, a dash and a count.
std::string temporaryStem(const std::string& base) { return "." + base + ".tmp-"; }

// The new name is an entry in the folder, so the folder needs its own flush. Failure is not
// reported: the rename has already taken place.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Result<> writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  // A short write moves p on and shrinks size, so the next round sends only the rest; a size of 0
  // succeeds without a call.
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemFailure(errno);
    if (n == 0) return systemFailure(ENOSPC);
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

std::string sizeText(std::size_t bytes) {
  constexpr std::size_t kMB = 1u << 20;
  // 0 is a multiple too, hence the second test: it reads "0 bytes", not "0 MB".
  return bytes % kMB == 0 && bytes > 0 ? std::to_string(bytes / kMB) + " MB" : std::to_string(bytes) + " bytes";
}

Result<> writeFileAtomically(const std::string& path, const std::string& data) {
  // Shared by all threads: the pid separates processes, the count separates writes within one.
  static std::atomic<unsigned> counter{0};
  const PathParts parts = split(path);
  if (parts.base.empty()) return Failure{"no file name in " + path, EISDIR};
  const std::string tmp =
      parts.prefix + temporaryStem(parts.base) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  struct stat old {};
  // stat follows a link but the rename below replaces the link itself, so a caller who wants the
  // link kept resolves the path with followLinks first.
  const mode_t mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0644;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return systemFailure(errno);
  // Set after creation, as the umask would take bits away from the old file's mode.
  Result<> written = ::fchmod(fd, mode) == 0 ? writeAll(fd, data.data(), data.size()) : systemFailure(errno);
  // Must come before the rename, or a crash could leave the final name on data that never reached
  // the disk.
  if (written && ::fsync(fd) != 0) written = systemFailure(errno);
  // The descriptor is closed on every path, but an earlier failure stays the one reported.
  if (::close(fd) != 0 && written) written = systemFailure(errno);
  if (written && ::rename(tmp.c_str(), path.c_str()) != 0) written = systemFailure(errno);
  if (!written) {
    ::unlink(tmp.c_str());
    return written;
  }
  syncFolder(parts.folder);
  return {};
}

std::optional<TemporaryName> parseTemporaryName(const std::string& name) {
  const std::size_t tmp = name.rfind(".tmp-");
  // An index below 2 would leave no base between the leading dot and ".tmp-".
  if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp < 2) return std::nullopt;
  const char* first = name.data() + tmp + 5;
  const char* last = name.data() + name.size();
  long pid = 0;
  auto [end, ec] = std::from_chars(first, last, pid);
  if (ec != std::errc() || end == first || end == last || *end != '-' || pid <= 0) return std::nullopt;
  // For ".a.json.tmp-812-3" the marker is at 7, so the base is the 6 characters "a.json" and the
  // pid 812.
  return TemporaryName{name.substr(1, tmp - 1), pid};
}

int sweepTemporariesOfDeadWriters(const std::string& folder, const std::function<long(const std::string& name)>& writerOf) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    const long pid = writerOf(name);
    // Zero and negative pids must not reach kill, which takes them as process groups.
    if (pid <= 0) continue;
    // A process that still exists may be writing it (EPERM: someone else's, alive).
    if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    if (::unlink((folder + "/" + name).c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

Result<std::string> followLinks(const std::string& path) {
  std::string at = path;
  // Passes 0 to 40 allow 40 links plus the look at the final target; a 41st link ends in ELOOP.
  for (int hops = 0; hops <= 40; ++hops) {  // Linux's own limit on links in a path
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    // Some filesystems report size 0 for a link, hence the 255. The extra byte shows truncation: a
    // completely filled buffer means the target outgrew the size just read.
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0) return systemFailure(errno);
    if (n == 0 || static_cast<std::size_t>(n) >= target.size())
      return Failure{"the link " + at + " changed while it was read", EAGAIN};
    target.resize(static_cast<std::size_t>(n));
    // A relative target counts from the link's own folder: "d/l" pointing to "x" becomes "d/x".
    at = target.front() == '/' ? target : split(at).prefix + target;
  }
  return systemFailure(ELOOP);
}

int sweepStaleTemporaries(const std::string& path) {
  const PathParts parts = split(path);
  return sweepTemporariesOfDeadWriters(parts.folder, [&](const std::string& name) {
    const auto t = parseTemporaryName(name);
    // Temporaries of other files in the folder get 0, which the sweep skips.
    return t && t->base == parts.base ? t->writer : 0L;
  });
}

Result<int> openRegularFile(const std::string& path) {
  // O_NONBLOCK: a FIFO in the file's place must not hold the start up waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return systemFailure(errno);
  struct stat st {};
  // Prepared before the type is known; a nonzero error means fstat failed, and st is then not
  // consulted.
  const Failure refused = ::fstat(fd, &st) != 0 ? systemFailure(errno) : Failure{"not a regular file"};
  if (refused.error != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refused;
  }
  return fd;
}

Result<std::string> readFile(const std::string& path, std::size_t maxBytes) {
  const Failure tooLarge{"larger than " + sizeText(maxBytes), EFBIG};
  const Result<int> opened = openRegularFile(path);
  if (!opened) return opened.failure();
  const int fd = *opened;
  // Every failure after the open leaves through here, so the descriptor is closed once. The
  // argument is built before the call, so errno is read before close can change it.
  auto refuse = [fd](Failure f) {
    ::close(fd);
    return f;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refuse(systemFailure(errno));
  // Turns an oversized file away before reading; the check in the loop catches one that grows,
  // after at most one buffer beyond the cap.
  if (static_cast<std::size_t>(st.st_size) > maxBytes) return refuse(tooLarge);
  std::string out;
  char buf[16384];
  // The size can change under us: read to the end, but never past the cap.
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(systemFailure(errno));
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > maxBytes) return refuse(tooLarge);
  }
  ::close(fd);
  return out;
}

}  // namespace plat
