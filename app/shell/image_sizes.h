#pragma once
// The size every image of the manifest is drawn at, by its path: what a layout places an image
// at unless it means to show it at another size. The table is written by the build from
// content-src/art/manifest.txt and the tables it names.

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/display/geometry.h"
#include "tables/images.h"

namespace app {

// The drawn size of the image at path ("content/image/menu/shelf.png"), in content units. An
// image the manifest does not have is a fault in the code that asks: std::invalid_argument.
constexpr plat::Point imageSize(std::string_view path) {
  const auto* first = std::begin(tables::kImageRows);
  const auto* last = std::end(tables::kImageRows);
  const auto* found = std::lower_bound(first, last, path, [](const tables::ImageRow& row, std::string_view p) {
    return row.path < p;
  });
  if (found == last || found->path != path)
    throw std::invalid_argument("no image " + std::string(path) + " in content-src/art/manifest.txt");
  return {found->width, found->height};
}

}  // namespace app
