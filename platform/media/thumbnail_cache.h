#pragma once
// Gallery thumbnails kept on disk, so a second opening shows them without decoding a photo.
// An entry belongs to one file as it is now (path, size, modification time) and one box; a
// photo that could not be read is remembered too. The folder is ours alone (0700, not a link),
// entries are written whole through a renamed temporary file and read only when they are
// regular files of our own.

#include <memory>
#include <optional>
#include <string>

#include "platform/media/photo_decoder.h"

namespace plat {

class ThumbnailCache {
 public:
  // folder empty: nothing is kept.
  explicit ThumbnailCache(std::string folder);
  struct Entry {
    std::shared_ptr<PixelImage> thumbnail;  // nullptr: the photo is known not to be readable
  };
  // The kept entry for the file as it is now, or none.
  std::optional<Entry> find(const std::string& photo, const PhotoBox& box) const;
  // Keeps the entry (thumbnail nullptr for an unreadable photo); false when it could not be written.
  bool store(const std::string& photo, const PhotoBox& box, const PixelImage* thumbnail) const;

 private:
  std::optional<std::string> keyOf(const std::string& photo, const PhotoBox& box) const;
  std::string entryPath(const std::string& key) const;
  std::string folder_;
};

}  // namespace plat
