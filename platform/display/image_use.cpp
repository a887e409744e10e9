/*
 * Passes the taking and dropping of image files on to registered listeners, each held once and not
 * owned.
 */
#include "platform/display/image_use.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {
std::vector<ImageUseListener*>& listeners() {
  static std::vector<ImageUseListener*> l;
  return l;
}
}  // namespace

void addImageUseListener(ImageUseListener* l) {
  auto& v = listeners();
  if (std::find(v.begin(), v.end(), l) == v.end()) v.push_back(l);
}

void removeImageUseListener(ImageUseListener* l) {
  auto& v = listeners();
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
}

void noteImageUsed(const std::string& path) {
  if (path.empty()) return;
  // The loop walks the live list, so a listener must not add or remove listeners from here.
  for (ImageUseListener* l : listeners()) l->imageUsed(path);
}

void noteImageUnused(const std::string& path) {
  // Images made from memory pixels arrive here with an empty path.
  if (path.empty()) return;
  for (ImageUseListener* l : listeners()) l->imageUnused(path);
}

}  // namespace plat
