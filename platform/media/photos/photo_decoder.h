#pragma once
// Photos as phones and browsers save them (JPEG, HEIC/HEIF, WebP, PNG, BMP), decoded upright
// and no larger than they are shown: JPEG and WebP decode at a reduced scale, HEIF from its
// embedded thumbnail where that is big enough, JPEG and PNG row by row. Every decode keeps to a
// budget of memory and processor time whatever its file says (decode_budget.h). Safe on any thread.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/media/photos/pixel_image.h"
#include "platform/system/result.h"

namespace plat {

// A photo file larger than this is not read at all.
inline constexpr std::size_t kMaxPhotoFileBytes = 64u << 20;

// The pixels a picture is shown at. keepAspect: it fits inside, proportions kept; otherwise it
// is shown stretched to the box, so each side on its own is no larger than the box's.
struct PhotoBox {
  int width = 8192, height = 8192;
  bool keepAspect = true;
};

// The size, in pixels, a width x height picture is decoded to for the box (never larger).
PhotoBox fitInto(int width, int height, const PhotoBox& box);
// The file decoded upright into the box. Fails with why it cannot be shown (it cannot be read, is
// of no format known here, is corrupt or over the budget), and with ECANCELED when cancel became
// true meanwhile, which every decoder but libheif's and a single step of libwebp's notices
// within milliseconds.
Result<std::shared_ptr<PixelImage>> decodePhotoFile(const std::string& path, const PhotoBox& box,
                                                    const std::atomic<bool>* cancel = nullptr);
// The same for file bytes already in memory.
Result<std::shared_ptr<PixelImage>> decodePhotoBytes(const std::string& bytes, const PhotoBox& box,
                                                     const std::atomic<bool>* cancel = nullptr);

}  // namespace plat
