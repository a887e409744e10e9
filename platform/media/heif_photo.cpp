// HEIC/HEIF through libheif. Phones embed a small thumbnail: when it is at least as big as the
// box it is decoded instead of the whole photo. libheif turns and mirrors the picture itself
// as the file's transform boxes say, so no EXIF orientation is applied on top.
#include <libheif/heif.h>

#include <memory>
#include <vector>

#include "platform/media/photo_formats.h"

namespace plat {

namespace {

struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;

// The smallest thumbnail at least as big as the box needs from a picture the primary's size, if any.
Handle thumbnailFor(heif_image_handle* primary, const PhotoBox& box) {
  const int pw = heif_image_handle_get_width(primary), ph = heif_image_handle_get_height(primary);
  const PhotoBox want = fitInto(pw, ph, box);
  const int n = heif_image_handle_get_number_of_thumbnails(primary);
  if (n <= 0 || n > 16) return nullptr;
  std::vector<heif_item_id> ids(static_cast<std::size_t>(n));
  heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), n);
  Handle best;
  for (heif_item_id id : ids) {
    heif_image_handle* t = nullptr;
    if (heif_image_handle_get_thumbnail(primary, id, &t).code != heif_error_Ok || !t) continue;
    Handle thumb(t);
    const int tw = heif_image_handle_get_width(t), th = heif_image_handle_get_height(t);
    if (tw < want.width || th < want.height) continue;
    if (!best || tw < heif_image_handle_get_width(best.get())) best = std::move(thumb);
  }
  return best;
}

}  // namespace

PixelImage decodeHeifPhoto(const std::string& bytes, const PhotoBox& box) {
  std::unique_ptr<heif_context, ContextFree> ctx(heif_context_alloc());
  if (!ctx || heif_context_read_from_memory_without_copy(ctx.get(), bytes.data(), bytes.size(), nullptr).code != heif_error_Ok)
    return {};
  heif_image_handle* p = nullptr;
  if (heif_context_get_primary_image_handle(ctx.get(), &p).code != heif_error_Ok || !p) return {};
  Handle primary(p);
  Handle thumb = thumbnailFor(primary.get(), box);
  heif_image_handle* source = thumb ? thumb.get() : primary.get();
  const long long w = heif_image_handle_get_width(source), h = heif_image_handle_get_height(source);
  if (w <= 0 || h <= 0 || w > kMaxPhotoSide || h > kMaxPhotoSide || w * h > kMaxWholePixels) return {};
  heif_image* decoded = nullptr;
  if (heif_decode_image(source, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code != heif_error_Ok ||
      !decoded)
    return {};
  std::unique_ptr<heif_image, ImageFree> image(decoded);
  int stride = 0;
  const std::uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  const int iw = heif_image_get_width(decoded, heif_channel_interleaved), ih = heif_image_get_height(decoded, heif_channel_interleaved);
  if (!pixels || iw <= 0 || ih <= 0 || stride < iw * 4 || heif_image_get_bits_per_pixel(decoded, heif_channel_interleaved) != 32) return {};
  const PhotoBox size = fitInto(iw, ih, box);
  return shrinkRgba(pixels, iw, ih, static_cast<std::size_t>(stride), size.width, size.height);
}

}  // namespace plat
