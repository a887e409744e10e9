/*
 * Gathers the painter families into one map from name to function, which answers every lookup.
 */
#include "tools/assetgen/painters.h"

#include <map>
#include <stdexcept>

namespace art {

Painter findPainter(const std::string& name) {
  // Built on the first call; static initialisation is thread-safe, so main's workers can call this
  // together.
  static const std::map<std::string, Painter> painters = [] {
    std::map<std::string, Painter> all;
    for (const auto family :
         {iconPainters, uiPainters, picturePainters, colouringPainters, jigsawPainters, stickerPainters})
      for (const NamedPainter& p : family())
        if (!all.emplace(p.name, p.paint).second) throw std::logic_error(std::string("two painters named ") + p.name);
    return all;
  }();
  auto it = painters.find(name);
  return it == painters.end() ? nullptr : it->second;
}

}  // namespace art
