/*
 * Keeps each thumbnail in a file of its own: a magic line, the full key, then a WebP image, or
 * nothing after the key for an unreadable photo. find() and store() both build the key afresh with
 * keyOf() and the file name with entryPath(), so a changed photo or another box leads to a
 * different key. Nothing but the folder path is held in memory. An entry that cannot be read,
 * matched or decoded counts as a miss.
 */
#include "platform/media/thumbnail_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/system/atomic_file.h"
#include "platform/system/private_folder.h"

namespace plat {

namespace {

// find() compares this as part of the head, so changing the text turns every existing entry into a
// miss.
const std::string kMagic = "pebblelite thumbnail 1\n";
constexpr std::size_t kMaxEntryBytes = 4u << 20;

// The result names files on disk, so it must stay the same from run to run, which std::hash does
// not promise.
std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// The entry file, if it is a regular file of ours and not a link.
std::optional<std::string> readOwnFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checked on the open descriptor, not the path, so the file examined is the one that is read.
  bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
              static_cast<std::size_t>(st.st_size) <= kMaxEntryBytes;
  std::string bytes;
  if (ours) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // A file that shrank meanwhile ends the loop early and is refused here.
    ours = done == bytes.size();
  }
  ::close(fd);
  if (!ours) return std::nullopt;
  return bytes;
}

}  // namespace

ThumbnailCache::ThumbnailCache(std::string folder) : folder_(std::move(folder)) {}

std::optional<std::string> ThumbnailCache::keyOf(const std::string& photo, const PhotoBox& box) const {
  if (folder_.empty()) return std::nullopt;
  struct stat st {};
  if (::stat(photo.c_str(), &st) != 0) return std::nullopt;
  // The last newline closes the key; without it an unstretched box's key would be the start of the
  // stretched one's.
  return photo + "\n" + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(box.width) + "x" + std::to_string(box.height) +
         (box.keepAspect ? "" : " stretched") + "\n";
}

std::string ThumbnailCache::entryPath(const std::string& key) const {
  // 16 hex digits, ".thumb" and the end mark take 23 of the 32 bytes.
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.thumb", static_cast<unsigned long long>(fnv1a(key)));
  return folder_ + "/" + name;
}

std::optional<ThumbnailCache::Entry> ThumbnailCache::find(const std::string& photo, const PhotoBox& box) const {
  auto key = keyOf(photo, box);
  if (!key) return std::nullopt;
  auto bytes = readOwnFile(entryPath(*key));
  const std::string head = kMagic + *key;
  // The whole key is in the entry: another photo whose key hashes alike is not taken for this one.
  if (!bytes || bytes->compare(0, head.size(), head) != 0) return std::nullopt;
  // A null thumbnail inside an Entry is an answer; nullopt means nothing is known.
  if (bytes->size() == head.size()) return Entry{nullptr};
  auto thumb = decodePhotoBytes(bytes->substr(head.size()), box);
  if (!thumb) return std::nullopt;
  return Entry{std::move(thumb)};
}

bool ThumbnailCache::store(const std::string& photo, const PhotoBox& box, const PixelImage* thumbnail) const {
  auto key = keyOf(photo, box);
  if (!key || !PrivateFolder::prepare(folder_).isOpen()) return false;
  std::string bytes = kMagic + *key;
  if (thumbnail) {
    // Lossless WebP: a tenth of the raw pixels, alpha kept, and libwebp is safe on any thread.
    if (thumbnail->width <= 0 || thumbnail->height <= 0 ||
        thumbnail->rgba.size() != static_cast<std::size_t>(thumbnail->width) * thumbnail->height)
      return false;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(thumbnail->rgba.size() * 4);
    // Shifting puts red first whatever the machine's byte order: 0x11223344 becomes 11 22 33 44.
    for (std::uint32_t p : thumbnail->rgba)
      for (int shift = 24; shift >= 0; shift -= 8) rgba.push_back(static_cast<std::uint8_t>(p >> shift));
    std::uint8_t* webp = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), thumbnail->width, thumbnail->height, thumbnail->width * 4, &webp);
    if (size == 0) return false;
    bytes.append(reinterpret_cast<const char*>(webp), size);
    WebPFree(webp);
  }
  return writeFileAtomically(entryPath(*key), bytes);
}

}  // namespace plat
