/*
 * Binds libheif at run time and hands out one shared table of its functions. heifLibrary calls
 * open on first use and keeps its Result; open loads the library, then resolves every entry of the
 * table, and either step failing gives a Failure with ENOSYS.
 */
#include "platform/media/photos/heif_library.h"

#include <cerrno>

#include "platform/system/shared_library.h"

namespace plat {

namespace {

Result<const HeifLibrary*> open() {
  const Result<void*> loaded = openLibrary({"libheif.so.1", "libheif.so"});
  if (!loaded) return Failure{"libheif cannot be loaded: " + loaded.reason(), ENOSYS};
  void* lib = *loaded;
  // Static because the returned pointer must stay valid after open returns.
  static HeifLibrary h;
  // The chain stops at the first name that does not resolve, leaving later entries unset; the
  // table is therefore handed out only when all is true.
  const bool all =
      resolve(lib, "heif_context_alloc", h.contextAlloc) && resolve(lib, "heif_context_free", h.contextFree) &&
      resolve(lib, "heif_context_read_from_memory_without_copy", h.readFromMemoryWithoutCopy) &&
      resolve(lib, "heif_context_get_primary_image_handle", h.primaryImageHandle) &&
      resolve(lib, "heif_context_get_primary_image_ID", h.primaryImageId) &&
      resolve(lib, "heif_context_set_maximum_image_size_limit", h.setMaximumImageSizeLimit) &&
      resolve(lib, "heif_image_handle_release", h.handleRelease) &&
      resolve(lib, "heif_image_handle_get_width", h.handleWidth) &&
      resolve(lib, "heif_image_handle_get_height", h.handleHeight) &&
      resolve(lib, "heif_image_handle_has_alpha_channel", h.hasAlpha) &&
      resolve(lib, "heif_image_handle_get_number_of_thumbnails", h.thumbnailCount) &&
      resolve(lib, "heif_image_handle_get_list_of_thumbnail_IDs", h.thumbnailIds) &&
      resolve(lib, "heif_image_handle_get_thumbnail", h.thumbnail) && resolve(lib, "heif_decode_image", h.decodeImage) &&
      resolve(lib, "heif_image_release", h.imageRelease) &&
      resolve(lib, "heif_image_get_plane_readonly", h.planeReadonly) &&
      resolve(lib, "heif_image_get_width", h.imageWidth) && resolve(lib, "heif_image_get_height", h.imageHeight) &&
      resolve(lib, "heif_image_get_bits_per_pixel", h.bitsPerPixel);
  if (!all) return Failure{"this libheif lacks a function the decoder needs", ENOSYS};
  return &h;
}

}  // namespace

const Result<const HeifLibrary*>& heifLibrary() {
  // Initialising a local static is thread-safe in C++, so concurrent first callers wait for a
  // single open.
  static const Result<const HeifLibrary*> lib = open();
  return lib;
}

}  // namespace plat
