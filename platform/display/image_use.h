#pragma once
// Which image files live objects use (images and masks), for renderers: a file is decoded as soon
// as an object asks for it, and its texture let go once nothing uses it any more.

#include <string>

namespace plat {

class ImageUseListener {
 public:
  virtual ~ImageUseListener() = default;
  // A live object took the file at path ("content/image/..."); called once per object.
  virtual void imageUsed(const std::string& path) = 0;
  // That object let go of it (destroyed, or its mask changed).
  virtual void imageUnused(const std::string& path) = 0;
};
void addImageUseListener(ImageUseListener* l);
void removeImageUseListener(ImageUseListener* l);

// Images and masks call these as they take and drop a file.
void noteImageUsed(const std::string& path);
void noteImageUnused(const std::string& path);

}  // namespace plat
