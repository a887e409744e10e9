// JPEG through TurboJPEG, which decodes at 1/8, 1/4, 3/8 ... of full size directly: a 12 MP
// photo's thumbnail costs a sixty-fourth of its full decode.
#include <turbojpeg.h>

#include <vector>

#include "platform/media/exif_orientation.h"
#include "platform/media/photo_formats.h"
#include "platform/media/photo_pixels.h"

namespace plat {

namespace {

struct Decompressor {
  tjhandle handle = tjInitDecompress();
  ~Decompressor() {
    if (handle) tjDestroy(handle);
  }
};

// The smallest scale TurboJPEG offers that still covers want x wantH.
tjscalingfactor scaleFor(int w, int h, int wantW, int wantH) {
  int n = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&n);
  tjscalingfactor best{1, 1};
  for (int i = 0; i < n; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num > f.denom) continue;
    if (TJSCALED(w, f) < wantW || TJSCALED(h, f) < wantH) continue;
    if (TJSCALED(w, f) < TJSCALED(w, best)) best = f;
  }
  return best;
}

}  // namespace

PixelImage decodeJpegPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box) {
  const long long limit = header.progressive ? kMaxWholePixels : kMaxStreamedPixels;
  if (header.width * header.height > limit) return {};
  Decompressor tj;
  if (!tj.handle) return {};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned long size = bytes.size();
  int w = 0, h = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj.handle, data, size, &w, &h, &subsampling, &colourspace) != 0) return {};
  if (w != header.width || h != header.height || colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) return {};
  const int orientation = jpegOrientation(bytes);
  const bool swap = swapsSides(orientation);
  const PhotoBox upright = fitInto(swap ? h : w, swap ? w : h, box);
  const int wantW = swap ? upright.height : upright.width, wantH = swap ? upright.width : upright.height;
  const tjscalingfactor f = scaleFor(w, h, wantW, wantH);
  const int sw = TJSCALED(w, f), sh = TJSCALED(h, f);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(sw) * sh * 4);
  // A photo cut short still shows what arrived (libjpeg fills the rest grey): that is a warning, not a failure.
  if (tjDecompress2(tj.handle, data, size, pixels.data(), sw, sw * 4, sh, TJPF_RGBA, TJFLAG_FASTDCT | TJFLAG_LIMITSCANS) != 0 &&
      tjGetErrorCode(tj.handle) != TJERR_WARNING)
    return {};
  return applyOrientation(shrinkRgba(pixels.data(), sw, sh, static_cast<std::size_t>(sw) * 4, std::min(wantW, sw), std::min(wantH, sh)),
                          orientation);
}

}  // namespace plat
