// JPEG through libjpeg, which decodes at 1/8, 2/8 ... 8/8 of full size directly (a 12 MP
// photo's thumbnail costs a sixty-fourth of its full decode) and gives out rows one at a time
// into the shrinker. A picture in one interleaved scan is streamed and holds a few rows; one in
// several scans (progressive, or a baseline that codes each colour apart) holds every
// coefficient of the picture until its last scan, which is counted against the budget first.
#include <cstdio>  // jpeglib.h wants FILE declared
#include <jpeglib.h>

#include <cerrno>
#include <csetjmp>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/photos/exif_orientation.h"
#include "platform/media/photos/photo_formats.h"
#include "platform/media/photos/photo_pixels.h"

namespace plat {

namespace {

// More scans than any encoder writes (libjpeg's progressive script has 10); each one revisits
// every block of its component, so a file of thousands of tiny scans costs minutes.
constexpr int kMaxScans = 100;

// Everything setjmp's jump may cross lives here, outside the function that calls setjmp.
struct JpegState {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf failed;
  Failure why;  // what stopped it, set before the jump
  const DecodeBudget* budget = nullptr;
  bool created = false;
  std::vector<JSAMPLE> row;
  std::unique_ptr<RowShrinker> shrink;
  ~JpegState() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

JpegState& stateOf(j_common_ptr c) { return *static_cast<JpegState*>(c->client_data); }

// The jump skips destructors: whatever it leaves behind is the state's, set before it.
[[noreturn]] void jump(j_common_ptr c) { std::longjmp(stateOf(c).failed, 1); }
// libjpeg's own errors, in its words.
[[noreturn]] void fail(j_common_ptr c) {
  char message[JMSG_LENGTH_MAX];
  (*c->err->format_message)(c, message);
  stateOf(c).why = Failure{message, EILSEQ};
  jump(c);
}
// Warnings (a photo cut short, a stray byte) are not failures: libjpeg fills in what is missing.
void quiet(j_common_ptr, int) {}
void silent(j_common_ptr) {}

// Called by libjpeg between rows of every scan it reads and every row it gives out.
void checkBudget(j_common_ptr c) {
  JpegState& s = stateOf(c);
  if (s.budget->spent()) {
    s.why = s.budget->stopped();
    jump(c);
  }
  if (s.info.input_scan_number > kMaxScans) {
    s.why = Failure{"more than " + std::to_string(kMaxScans) + " scans", EFBIG};
    jump(c);
  }
}

// The bytes of the whole-picture coefficient buffer libjpeg makes for a picture of several scans.
double coefficientBytes(const jpeg_decompress_struct& info) {
  double bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& comp = info.comp_info[c];
    const double across = (comp.width_in_blocks + comp.h_samp_factor - 1) / comp.h_samp_factor * comp.h_samp_factor;
    const double down = (comp.height_in_blocks + comp.v_samp_factor - 1) / comp.v_samp_factor * comp.v_samp_factor;
    bytes += across * down * sizeof(JBLOCK);
  }
  return bytes;
}

// The smallest eighths of full size libjpeg offers that still cover wantW x wantH.
void chooseScale(jpeg_decompress_struct& info, int wantW, int wantH) {
  info.scale_denom = 8;
  for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num) {
    jpeg_calc_output_dimensions(&info);
    if (static_cast<int>(info.output_width) >= wantW && static_cast<int>(info.output_height) >= wantH) return;
  }
  jpeg_calc_output_dimensions(&info);
}

// Fills s.shrink; fails on an error libjpeg reports, a picture over the budget, or a stop.
Result<> readRows(JpegState& s, const std::string& bytes, const ImageHeader& header, const PhotoBox& box) {
  if (setjmp(s.failed)) return s.why;
  jpeg_decompress_struct& info = s.info;
  info.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = fail;
  s.errors.emit_message = quiet;
  s.errors.output_message = silent;
  jpeg_create_decompress(&info);
  s.created = true;
  info.client_data = &s;
  s.progress.progress_monitor = checkBudget;
  info.progress = &s.progress;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return Failure{"it holds no picture", EILSEQ};
  if (info.image_width != header.width || info.image_height != header.height)
    return Failure{"its frame and its header disagree on its size", EILSEQ};
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
    return Failure{"its colours are CMYK, for print", EILSEQ};
  const int orientation = jpegOrientation(bytes);
  const bool swap = swapsSides(orientation);
  const int w = static_cast<int>(info.image_width), h = static_cast<int>(info.image_height);
  const PhotoBox upright = fitInto(swap ? h : w, swap ? w : h, box);
  const int wantW = swap ? upright.height : upright.width, wantH = swap ? upright.width : upright.height;
  info.out_color_space = JCS_EXT_RGBA;
  info.dct_method = JDCT_IFAST;
  chooseScale(info, wantW, wantH);
  const int sw = static_cast<int>(info.output_width), sh = static_cast<int>(info.output_height);
  const double held = (jpeg_has_multiple_scans(&info) ? coefficientBytes(info) : 0) + static_cast<double>(sw) * 4 * 16 +
                      static_cast<double>(wantW) * wantH * 4;
  if (!DecodeBudget::fits(held)) return DecodeBudget::tooLarge();
  jpeg_start_decompress(&info);  // reads every scan first when there are several
  s.shrink = std::make_unique<RowShrinker>(sw, sh, std::min(wantW, sw), std::min(wantH, sh), orientation);
  s.row.resize(static_cast<std::size_t>(sw) * 4);
  JSAMPROW rows[1] = {s.row.data()};
  while (info.output_scanline < info.output_height) {
    if (jpeg_read_scanlines(&info, rows, 1) != 1) return Failure{"its rows end early", EILSEQ};
    s.shrink->addRow(s.row.data());
  }
  return {};  // what follows the last row is not read: destroying the decompressor ends it
}

}  // namespace

Result<PixelImage> decodeJpegPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box,
                                   const DecodeBudget& budget) {
  if (header.width * header.height > kMaxStreamedPixels) return tooManyPixels();
  JpegState s;
  s.budget = &budget;
  if (Result<> read = readRows(s, bytes, header, box); !read) return read.failure();
  return s.shrink->take();
}

}  // namespace plat
