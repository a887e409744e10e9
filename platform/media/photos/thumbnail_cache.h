#pragma once
// Gallery thumbnails kept on disk, so a second opening shows them without decoding a photo.
// An entry belongs to one file as it was when it was decoded (its path, device and inode, size,
// modification and change times, so that a photo replaced, rewritten or given other permissions
// is decoded afresh) and one box; a photo that could not be read is remembered too. The folder
// is ours alone (0700, not a link), entries are written whole through a renamed temporary file
// and read only when they are regular files of our own.

#include <memory>
#include <optional>
#include <string>

#include "platform/media/photos/photo_decoder.h"

namespace plat {

// What a file is now; any change to the file (its bytes, its mode, a file renamed over it) changes it.
struct FileStamp {
  std::string text;
  bool operator==(const FileStamp&) const = default;
};
// The file's stamp; nothing when it cannot be looked at.
std::optional<FileStamp> stampOf(const std::string& path);

class ThumbnailCache {
 public:
  // folder empty: nothing is kept.
  explicit ThumbnailCache(std::string folder);
  struct Entry {
    std::shared_ptr<PixelImage> thumbnail;  // nullptr: the photo is known not to be readable
  };
  // The kept entry for the file as stamp says it is, or none.
  std::optional<Entry> find(const std::string& photo, const FileStamp& stamp, const PhotoBox& box) const;
  // Keeps the entry (thumbnail nullptr for an unreadable photo) decoded from the file as stamp
  // says it was; fails, keeping nothing, when the file has changed since (it was replaced while
  // it decoded) or the entry could not be written.
  Result<> store(const std::string& photo, const FileStamp& stamp, const PhotoBox& box,
                 const PixelImage* thumbnail) const;
  // Removes the entries of photos that are gone or have changed since, and the temporary files
  // of writers that died mid-write.
  void prune() const;

 private:
  std::string entryPath(const std::string& key) const;
  std::string folder_;
};

}  // namespace plat
