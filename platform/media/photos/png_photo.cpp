// PNG through libpng, row by row into the shrinker: a 7000 x 7000 picture never exists whole
// in memory unless it is interlaced (then it must, and counts against the budget). Only the
// chunks that make the picture are read: text, colour profiles and the like are skipped unread,
// as a few kilobytes of compressed text can inflate to gigabytes.
#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/media/photos/photo_formats.h"
#include "platform/media/photos/photo_pixels.h"

namespace plat {

namespace {

struct Reader {
  const std::string* bytes = nullptr;
  std::size_t pos = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (n > r->bytes->size() - r->pos) png_error(png, "read past the end");
  std::memcpy(out, r->bytes->data() + r->pos, n);
  r->pos += n;
}

// Everything setjmp's jump may cross lives here, outside the function that calls setjmp.
struct PngState {
  Failure why{"libpng gave up", EILSEQ};  // libpng's words, set before its jump
  png_structp png = nullptr;
  png_infop info = nullptr;
  Reader reader;
  std::vector<png_byte> rows;  // one row, or every row of an interlaced picture
  std::unique_ptr<RowShrinker> shrink;
  ~PngState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void warned(png_structp, png_const_charp) {}
[[noreturn]] void failed(png_structp png, png_const_charp message) {
  static_cast<PngState*>(png_get_error_ptr(png))->why = {message, EILSEQ};
  png_longjmp(png, 1);
}

// Fills state.shrink; fails on any error libpng reports, a picture over the budget, or a stop.
Result<> readRows(PngState& s, const PhotoBox& box, const DecodeBudget& budget) {
  if (setjmp(png_jmpbuf(s.png))) return s.why;
  png_set_read_fn(s.png, &s.reader, readBytes);
  png_set_user_limits(s.png, static_cast<png_uint_32>(kMaxPhotoSide), static_cast<png_uint_32>(kMaxPhotoSide));
  // Every chunk but IHDR, PLTE, tRNS, IDAT and IEND goes unread (its CRC is still checked).
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_cache_max(s.png, 1);  // 1: no text or unknown chunk is ever kept (0 would be no limit)
  png_set_chunk_malloc_max(s.png, 1u << 20);  // PLTE and tRNS need a kilobyte
  png_read_info(s.png, s.info);
  const png_uint_32 w = png_get_image_width(s.png, s.info), h = png_get_image_height(s.png, s.info);
  const bool interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
  if (static_cast<long long>(w) * h > kMaxStreamedPixels) return tooManyPixels();
  png_set_expand(s.png);
  png_set_strip_16(s.png);
  png_set_gray_to_rgb(s.png);
  png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  const std::size_t stride = png_get_rowbytes(s.png, s.info);
  if (stride != static_cast<std::size_t>(w) * 4) return Failure{"its rows are not of the size it says", EILSEQ};
  const PhotoBox size = fitInto(static_cast<int>(w), static_cast<int>(h), box);
  if (!DecodeBudget::fits(static_cast<double>(stride) * (interlaced ? h : 2) + static_cast<double>(size.width) * size.height * 4))
    return DecodeBudget::tooLarge();
  s.shrink = std::make_unique<RowShrinker>(static_cast<int>(w), static_cast<int>(h), size.width, size.height);
  s.rows.resize(interlaced ? stride * h : stride);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y) {
      if (y % 64 == 0 && budget.spent()) return budget.stopped();
      png_bytep row = s.rows.data() + (interlaced ? stride * y : 0);
      png_read_row(s.png, row, nullptr);
      if (!interlaced) s.shrink->addRow(row);
    }
  if (interlaced)
    for (png_uint_32 y = 0; y < h; ++y) s.shrink->addRow(s.rows.data() + stride * y);
  return {};
}

}  // namespace

Result<PixelImage> decodePngPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box,
                                  const DecodeBudget& budget) {
  if (header.width * header.height > kMaxStreamedPixels) return tooManyPixels();
  PngState s;
  s.reader.bytes = &bytes;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, failed, warned);
  if (!s.png) return Failure{"libpng could not start", ENOMEM};
  s.info = png_create_info_struct(s.png);
  if (!s.info) return Failure{"libpng could not start", ENOMEM};
  if (Result<> read = readRows(s, box, budget); !read) return read.failure();
  return s.shrink->take();
}

}  // namespace plat
