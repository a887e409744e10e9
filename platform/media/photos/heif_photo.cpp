// HEIC/HEIF through libheif. Phones embed a small thumbnail: when it is at least as big as the
// box it is decoded instead of the whole photo. libheif turns and mirrors the picture itself
// as the file's transform boxes say, so no EXIF orientation is applied on top.
//
// libheif 1.15 cannot stop a decode once begun, so what one may cost is settled before it
// starts: the canvas the file's own boxes ask for, each side and its area, the coded pictures
// it is made of, and the budget.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/media/photos/heif_canvas.h"
#include "platform/media/photos/heif_library.h"
#include "platform/media/photos/photo_formats.h"

namespace plat {

namespace {

// HEVC codes whole blocks of up to 64 pixels a side and crops to the picture.
constexpr long long kCodedPadding = 64;

// Only made once the library has loaded.
const HeifLibrary& heif() { return **heifLibrary(); }

struct ContextFree {
  void operator()(heif_context* c) const { heif().contextFree(c); }
};
struct HandleFree {
  void operator()(heif_image_handle* h) const { heif().handleRelease(h); }
};
struct ImageFree {
  void operator()(heif_image* i) const { heif().imageRelease(i); }
};
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;

struct Source {
  Handle handle;
  heif_item_id id = 0;
};

// The smallest thumbnail at least as big as the box needs from a picture the primary's size, if any.
Source thumbnailFor(const HeifLibrary& heif, heif_image_handle* primary, const PhotoBox& box) {
  const int pw = heif.handleWidth(primary), ph = heif.handleHeight(primary);
  const PhotoBox want = fitInto(pw, ph, box);
  const int n = heif.thumbnailCount(primary);
  if (n <= 0 || n > 16) return {};
  std::vector<heif_item_id> ids(static_cast<std::size_t>(n));
  heif.thumbnailIds(primary, ids.data(), n);
  Source best;
  for (heif_item_id id : ids) {
    heif_image_handle* t = nullptr;
    if (heif.thumbnail(primary, id, &t).code != heif_error_Ok || !t) continue;
    Handle thumb(t);
    const int tw = heif.handleWidth(t), th = heif.handleHeight(t);
    if (tw < want.width || th < want.height) continue;
    if (!best.handle || tw < heif.handleWidth(best.handle.get())) best = {std::move(thumb), id};
  }
  return best;
}

// Whether decoding the canvas into an interleaved picture of outBytes a pixel, then shrinking
// it into the box, keeps within the budget, and its coded pictures are not many times its size.
// libheif holds the planes twice at its peak (the decoded tiles or picture, and the canvas they
// are copied to) and the interleaved picture it converts them to.
bool affordable(const HeifCanvas& c, int outBytes, const PhotoBox& box) {
  if (c.width <= 0 || c.height <= 0 || c.width > kMaxPhotoSide || c.height > kMaxPhotoSide) return false;
  const double area = static_cast<double>(c.width) * c.height;
  const PhotoBox shown = fitInto(static_cast<int>(c.width), static_cast<int>(c.height), box);
  return DecodeBudget::fits(area * (2 * c.sampleBytes + outBytes) + static_cast<double>(shown.width) * shown.height * 4) &&
         c.codedPixels * c.sampleBytes <= 2.0 * kMaxDecodeBytes;
}

// libheif's own words for what went wrong.
Failure refusal(const heif_error& e) { return {e.message && *e.message ? e.message : "libheif refused it", EILSEQ}; }

}  // namespace

Result<PixelImage> decodeHeifPhoto(const std::string& bytes, const PhotoBox& box, const DecodeBudget& budget) {
  const Result<const HeifLibrary*>& lib = heifLibrary();
  if (!lib) return lib.failure();
  const HeifLibrary& heif = **lib;
  std::unique_ptr<heif_context, ContextFree> ctx(heif.contextAlloc());
  if (!ctx) return Failure{"libheif could not start", ENOMEM};
  if (heif_error e = heif.readFromMemoryWithoutCopy(ctx.get(), bytes.data(), bytes.size(), nullptr);
      e.code != heif_error_Ok)
    return refusal(e);
  heif_item_id primaryId = 0;
  heif_image_handle* p = nullptr;
  if (heif_error e = heif.primaryImageId(ctx.get(), &primaryId); e.code != heif_error_Ok) return refusal(e);
  if (heif_error e = heif.primaryImageHandle(ctx.get(), &p); e.code != heif_error_Ok || !p) return refusal(e);
  Handle primary(p);
  Source thumb = thumbnailFor(heif, primary.get(), box);
  heif_image_handle* source = thumb.handle ? thumb.handle.get() : primary.get();
  const auto canvas = heifCanvas(bytes, thumb.handle ? thumb.id : primaryId);
  const bool alpha = heif.hasAlpha(source) != 0;
  const int outBytes = alpha ? 4 : 3;  // no alpha: a quarter less to hold
  if (!canvas) return Failure{"its boxes do not say how large its picture is", EILSEQ};
  if (!affordable(*canvas, outBytes, box)) return DecodeBudget::tooLarge();
  if (budget.spent()) return budget.stopped();
  // libheif's own limit takes one value for both sides; the canvas above is held to both.
  heif.setMaximumImageSizeLimit(ctx.get(), static_cast<int>(std::max(canvas->width, canvas->height) + kCodedPadding + 1));
  heif_image* decoded = nullptr;
  const heif_error e = heif.decodeImage(source, &decoded, heif_colorspace_RGB,
                                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
  if (e.code != heif_error_Ok || !decoded) return refusal(e);
  std::unique_ptr<heif_image, ImageFree> image(decoded);
  if (budget.spent()) return budget.stopped();
  int stride = 0;
  const std::uint8_t* pixels = heif.planeReadonly(decoded, heif_channel_interleaved, &stride);
  const int iw = heif.imageWidth(decoded, heif_channel_interleaved), ih = heif.imageHeight(decoded, heif_channel_interleaved);
  if (!pixels || iw <= 0 || ih <= 0 || stride < iw * outBytes || heif.bitsPerPixel(decoded, heif_channel_interleaved) != outBytes * 8 ||
      static_cast<long long>(iw) * ih > canvas->width * canvas->height)
    return Failure{"libheif decoded it to another picture than its boxes describe", EILSEQ};
  const PhotoBox size = fitInto(iw, ih, box);
  return shrinkRows(pixels, iw, ih, static_cast<std::size_t>(stride), outBytes, size.width, size.height, budget);
}

}  // namespace plat
