// HEIC/HEIF through libheif. Phones embed a small thumbnail: when it is at least as big as the
// box it is decoded instead of the whole photo. libheif turns and mirrors the picture itself
// as the file's transform boxes say, so no EXIF orientation is applied on top.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/media/heif_library.h"
#include "platform/media/photo_formats.h"

namespace plat {

namespace {

// HEVC codes whole blocks of up to 64 pixels a side and crops to the picture.
constexpr long long kCodedPadding = 64;

struct ContextFree {
  void operator()(heif_context* c) const { heifLibrary()->contextFree(c); }
};
struct HandleFree {
  void operator()(heif_image_handle* h) const { heifLibrary()->handleRelease(h); }
};
struct ImageFree {
  void operator()(heif_image* i) const { heifLibrary()->imageRelease(i); }
};
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;

// The smallest thumbnail at least as big as the box needs from a picture the primary's size, if any.
Handle thumbnailFor(const HeifLibrary& heif, heif_image_handle* primary, const PhotoBox& box) {
  const int pw = heif.handleWidth(primary), ph = heif.handleHeight(primary);
  const PhotoBox want = fitInto(pw, ph, box);
  const int n = heif.thumbnailCount(primary);
  if (n <= 0 || n > 16) return nullptr;
  std::vector<heif_item_id> ids(static_cast<std::size_t>(n));
  heif.thumbnailIds(primary, ids.data(), n);
  Handle best;
  for (heif_item_id id : ids) {
    heif_image_handle* t = nullptr;
    if (heif.thumbnail(primary, id, &t).code != heif_error_Ok || !t) continue;
    Handle thumb(t);
    const int tw = heif.handleWidth(t), th = heif.handleHeight(t);
    if (tw < want.width || th < want.height) continue;
    if (!best || tw < heif.handleWidth(best.get())) best = std::move(thumb);
  }
  return best;
}

}  // namespace

PixelImage decodeHeifPhoto(const std::string& bytes, const PhotoBox& box) {
  const HeifLibrary* lib = heifLibrary();
  if (!lib) return {};
  const HeifLibrary& heif = *lib;
  std::unique_ptr<heif_context, ContextFree> ctx(heif.contextAlloc());
  if (!ctx || heif.readFromMemoryWithoutCopy(ctx.get(), bytes.data(), bytes.size(), nullptr).code != heif_error_Ok)
    return {};
  heif_image_handle* p = nullptr;
  if (heif.primaryImageHandle(ctx.get(), &p).code != heif_error_Ok || !p) return {};
  Handle primary(p);
  Handle thumb = thumbnailFor(heif, primary.get(), box);
  heif_image_handle* source = thumb ? thumb.get() : primary.get();
  const long long w = heif.handleWidth(source), h = heif.handleHeight(source);
  if (w <= 0 || h <= 0 || w > kMaxPhotoSide || h > kMaxPhotoSide || w * h > kMaxWholePixels) return {};
  // A grid or an overlay names its canvas apart from the size the picture declares: a canvas
  // larger than that (and the codec's padding) is refused before libheif makes room for it.
  heif.setMaximumImageSizeLimit(ctx.get(), static_cast<int>(std::max(w, h) + kCodedPadding + 1));
  heif_image* decoded = nullptr;
  if (heif.decodeImage(source, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code != heif_error_Ok ||
      !decoded)
    return {};
  std::unique_ptr<heif_image, ImageFree> image(decoded);
  int stride = 0;
  const std::uint8_t* pixels = heif.planeReadonly(decoded, heif_channel_interleaved, &stride);
  const int iw = heif.imageWidth(decoded, heif_channel_interleaved), ih = heif.imageHeight(decoded, heif_channel_interleaved);
  if (!pixels || iw <= 0 || ih <= 0 || stride < iw * 4 || heif.bitsPerPixel(decoded, heif_channel_interleaved) != 32 ||
      static_cast<long long>(iw) * ih > kMaxWholePixels)
    return {};
  const PhotoBox size = fitInto(iw, ih, box);
  return shrinkRgba(pixels, iw, ih, static_cast<std::size_t>(stride), size.width, size.height);
}

}  // namespace plat
