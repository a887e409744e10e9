#pragma once
// libheif, opened with the first HEIC photo rather than when the app starts: it and the video
// codecs it pulls in cost start-up time that most galleries never need.

#include <libheif/heif.h>

#include "platform/system/result.h"

namespace plat {

struct HeifLibrary {
  decltype(&heif_context_alloc) contextAlloc;
  decltype(&heif_context_free) contextFree;
  decltype(&heif_context_read_from_memory_without_copy) readFromMemoryWithoutCopy;
  decltype(&heif_context_get_primary_image_handle) primaryImageHandle;
  decltype(&heif_context_get_primary_image_ID) primaryImageId;
  decltype(&heif_context_set_maximum_image_size_limit) setMaximumImageSizeLimit;
  decltype(&heif_image_handle_release) handleRelease;
  decltype(&heif_image_handle_get_width) handleWidth;
  decltype(&heif_image_handle_get_height) handleHeight;
  decltype(&heif_image_handle_has_alpha_channel) hasAlpha;
  decltype(&heif_image_handle_get_number_of_thumbnails) thumbnailCount;
  decltype(&heif_image_handle_get_list_of_thumbnail_IDs) thumbnailIds;
  decltype(&heif_image_handle_get_thumbnail) thumbnail;
  decltype(&heif_decode_image) decodeImage;
  decltype(&heif_image_release) imageRelease;
  decltype(&heif_image_get_plane_readonly) planeReadonly;
  decltype(&heif_image_get_width) imageWidth;
  decltype(&heif_image_get_height) imageHeight;
  decltype(&heif_image_get_bits_per_pixel) bitsPerPixel;
};

// The library, opened on the first call from any thread (and kept open); fails, the same way on
// every call, when it cannot be loaded or lacks a function the decoder needs.
const Result<const HeifLibrary*>& heifLibrary();

}  // namespace plat
