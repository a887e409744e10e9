/*
 * Keeps each thumbnail in a file named by a hash of its key; the file holds the magic line, the
 * key itself, then a lossless WebP, or nothing more for an unreadable photo. find and store build
 * the same key from path, stamp and box, so a changed photo leads to another key and its old entry
 * is simply no longer matched. prune clears such leftovers by reading path and stamp back from
 * each header and stamping the photo again. The object holds only the folder's path; everything
 * else lives on disk.
 */
#include "platform/media/photos/thumbnail_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webp/encode.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/system/atomic_file.h"
#include "platform/system/private_folder.h"

namespace plat {

namespace {

// Changing this text retires the entries kept so far: find no longer matches them, and prune
// removes an entry whose header does not start with it.
const std::string kMagic = "pebblelite thumbnail 2\n";
constexpr std::size_t kMaxEntryBytes = 4u << 20;
const std::string kEntrySuffix = ".thumb";

// FNV-1a, 64 bits. It only names the file: two keys that hash alike share one, and the later store
// replaces the earlier entry.
std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// The first upTo bytes of the entry file (all of it when whole), if it is a regular file of
// ours, not a link, and no larger than an entry can be.
std::optional<std::string> readOwnFile(const std::string& path, std::size_t upTo, bool whole) {
  // O_NOFOLLOW makes the open fail on a link, and the checks below use the descriptor, so they
  // concern the very file that is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
              static_cast<std::size_t>(st.st_size) <= kMaxEntryBytes;
  std::string bytes;
  if (ours) {
    bytes.resize(std::min(static_cast<std::size_t>(st.st_size), upTo));
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // A file that shrank during the read is refused. With whole set, so is one longer than upTo;
    // prune passes false, as the start of an entry is enough for it.
    ours = done == bytes.size() && (!whole || done == static_cast<std::size_t>(st.st_size));
  }
  ::close(fd);
  if (!ours) return std::nullopt;
  return bytes;
}

// For "a.jpg" this gives "5 a.jpg" and a line break.
std::string photoField(const std::string& photo) { return std::to_string(photo.size()) + " " + photo + "\n"; }

// The entry's header: the photo (its length first, as a name may hold a line break), the
// file's stamp when it was decoded, and the box.
std::string keyOf(const std::string& photo, const FileStamp& stamp, const PhotoBox& box) {
  return photoField(photo) + stamp.text + "\n" + std::to_string(box.width) + "x" + std::to_string(box.height) +
         (box.keepAspect ? "" : " stretched") + "\n";
}

struct Header {
  std::string photo, stamp;
};

// Undoes kMagic and keyOf as far as the stamp. The box is left unread, since whether an entry is
// stale does not depend on it. The bytes may be just the start of an entry; a header cut short or
// malformed gives nothing.
std::optional<Header> readHeader(const std::string& bytes) {
  if (bytes.compare(0, kMagic.size(), kMagic) != 0) return std::nullopt;
  std::size_t at = kMagic.size();
  const std::size_t space = bytes.find(' ', at);
  // At most six digits, so length stays below 1,000,000 and the sums below cannot overflow.
  if (space == std::string::npos || space == at || space - at > 6) return std::nullopt;
  std::size_t length = 0;
  for (std::size_t i = at; i < space; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return std::nullopt;
    length = length * 10 + static_cast<std::size_t>(bytes[i] - '0');
  }
  at = space + 1;
  // The length must lead exactly to a line break inside the bytes, which also keeps the substr
  // within them.
  if (at + length >= bytes.size() || bytes[at + length] != '\n') return std::nullopt;
  Header h{bytes.substr(at, length), ""};
  at += length + 1;
  const std::size_t end = bytes.find('\n', at);
  if (end == std::string::npos) return std::nullopt;
  h.stamp = bytes.substr(at, end - at);
  return h;
}

// The nanoseconds are not padded: 5 s and 7 ns give "5.7". The text serves to compare for
// equality, not as a decimal number.
std::string timeText(const timespec& t) { return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec); }

}  // namespace

// stat follows links, so a photo reached through one is stamped as the file it points to.
std::optional<FileStamp> stampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
                   timeText(st.st_mtim) + " " + timeText(st.st_ctim)};
}

ThumbnailCache::ThumbnailCache(std::string folder) : folder_(std::move(folder)) {}

// key is the whole head, magic line included; find and store must pass the same string to reach
// the same file.
std::string ThumbnailCache::entryPath(const std::string& key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(fnv1a(key)));
  return folder_ + "/" + name + kEntrySuffix;
}

std::optional<ThumbnailCache::Entry> ThumbnailCache::find(const std::string& photo, const FileStamp& stamp, const PhotoBox& box) const {
  if (folder_.empty()) return std::nullopt;
  const std::string head = kMagic + keyOf(photo, stamp, box);
  auto bytes = readOwnFile(entryPath(head), kMaxEntryBytes, true);
  // The whole key is in the entry: another photo whose key hashes alike is not taken for this one.
  if (!bytes || bytes->compare(0, head.size(), head) != 0) return std::nullopt;
  // Nothing after the header is how store records an unreadable photo.
  if (bytes->size() == head.size()) return Entry{nullptr};
  Result<std::shared_ptr<PixelImage>> thumb = decodePhotoBytes(bytes->substr(head.size()), box);
  if (!thumb) return std::nullopt;  // decoded afresh, as if it were not kept
  return Entry{std::move(thumb).value()};
}

Result<> ThumbnailCache::store(const std::string& photo, const FileStamp& stamp, const PhotoBox& box,
                               const PixelImage* thumbnail) const {
  if (folder_.empty()) return Failure{"no folder keeps thumbnails", ENOENT};
  // The caller's stamp describes the file that was decoded. Stamping again before anything is
  // written keeps a picture from being filed under a state it does not show; a photo that has
  // vanished has no stamp and fails here too.
  if (stampOf(photo) != stamp) return Failure{"the photo changed while it decoded", EAGAIN};
  if (const Result<PrivateFolder> folder = PrivateFolder::prepare(folder_); !folder) return folder.failure();
  std::string bytes = kMagic + keyOf(photo, stamp, box);
  // Taken now, while bytes holds only the key: once the WebP is appended, the hash would no longer
  // be the one find computes.
  const std::string path = entryPath(bytes);
  if (thumbnail) {
    // Lossless WebP: a tenth of the raw pixels, alpha kept, and libwebp is safe on any thread.
    if (thumbnail->width <= 0 || thumbnail->height <= 0 ||
        thumbnail->rgba.size() != static_cast<std::size_t>(thumbnail->width) * thumbnail->height)
      return Failure{"the thumbnail is empty or its pixels do not fill it", EINVAL};
    std::vector<std::uint8_t> rgba;
    rgba.reserve(thumbnail->rgba.size() * 4);
    // Shifting from the top byte down gives R, G, B, A whatever the machine's byte order:
    // 0x11223344 becomes 11 22 33 44.
    for (std::uint32_t p : thumbnail->rgba)
      for (int shift = 24; shift >= 0; shift -= 8) rgba.push_back(static_cast<std::uint8_t>(p >> shift));
    std::uint8_t* webp = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), thumbnail->width, thumbnail->height, thumbnail->width * 4, &webp);
    if (size == 0) return Failure{"libwebp could not encode it", EIO};
    bytes.append(reinterpret_cast<const char*>(webp), size);
    WebPFree(webp);
  }
  return writeFileAtomically(path, bytes);
}

void ThumbnailCache::prune() const {
  if (folder_.empty()) return;
  const Result<PrivateFolder> folder = PrivateFolder::check(folder_);
  if (!folder) return;
  // Yields the writer only for temporaries of thumbnail entries, and 0 for other names.
  sweepTemporariesOfDeadWriters(folder_, [](const std::string& name) {
    const auto t = parseTemporaryName(name);
    return t && t->base.ends_with(kEntrySuffix) ? t->writer : 0L;
  });
  // Names are gathered first, so that no entry is removed while the folder is still being listed.
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder_.c_str())) {
    while (const dirent* e = ::readdir(dir))
      if (e->d_name[0] != '.' && std::string_view(e->d_name).ends_with(kEntrySuffix)) names.emplace_back(e->d_name);
    ::closedir(dir);
  }
  // The header holds a path of at most PATH_MAX bytes and a stamp.
  const std::size_t headerBytes = kMagic.size() + 8 + PATH_MAX + 128;
  for (const std::string& name : names) {
    const auto bytes = readOwnFile(folder_ + "/" + name, headerBytes, false);
    if (!bytes) continue;  // a link, or someone else's: not ours to judge
    const auto header = readHeader(*bytes);
    const auto now = header ? stampOf(header->photo) : std::nullopt;
    // now is empty both for a header that does not parse and for a photo that cannot be looked at;
    // either way the entry goes.
    if (!now || now->text != header->stamp) (void)folder->remove(name);
  }
}

}  // namespace plat
