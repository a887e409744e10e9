/*
 * Encodes photos in memory, decodes them into boxes of several shapes and compares the results
 * with a scene of four coloured quarters. Accepted photos are judged mainly by their size and by
 * uprightProblem, which samples the middle of each quarter, so a turned or mirrored picture fails.
 * Rejected photos are judged by the exact text of their reason. RowShrinker is tested apart, on
 * pixels few enough to average by hand.
 */
#include "platform/media/photos/photo_decoder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/media/photos/exif_orientation.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/photos/photo_pixels.h"
#include "platform/media/photos/photo_samples.h"
#include "platform/system/atomic_file.h"

namespace plat {
namespace {

using mediatest::uprightProblem;

TEST(PhotoDecoder, EveryExifOrientationComesOutUprightInEveryKindOfBox) {
  struct Box {
    const char* what;
    PhotoBox box;
    int wantW, wantH, wantPortraitW, wantPortraitH;  // a 64 x 48 scene; portrait: taken turned
  };
  // The scene is not enlarged to fill a bigger box, so the first leaves it at 64 x 48. Keeping its
  // shape in 16 x 16 scales it by 16/64 to 16 x 12, or 12 x 16 for portrait. With the shape not
  // kept, the box's own size comes out either way.
  const Box boxes[] = {
      {"whole", {8192, 8192, true}, 64, 48, 48, 64},
      {"thumbnail", {16, 16, true}, 16, 12, 12, 16},
      {"stretched", {20, 30, false}, 20, 30, 20, 30},
  };
  for (int o = 1; o <= 8; ++o) {
    // The camera stores its sensor's 64 x 48 either way; held upright (5 to 8) the scene is 48 x 64.
    const std::string jpeg = mediatest::jpegOf(mediatest::storedQuarters(64, 48, o), 64, 48, o);
    // Checked on its own first, so that a failure further down points at the turning and not at
    // the reading of the tag.
    ASSERT_EQ(jpegOrientation(jpeg), o);
    for (const Box& b : boxes) {
      auto img = decodePhotoBytes(jpeg, b.box).valueOr(nullptr);
      ASSERT_NE(img, nullptr) << "orientation " << o << ", " << b.what;
      const bool portrait = swapsSides(o);
      EXPECT_EQ(img->width, portrait ? b.wantPortraitW : b.wantW) << "orientation " << o << ", " << b.what;
      EXPECT_EQ(img->height, portrait ? b.wantPortraitH : b.wantH) << "orientation " << o << ", " << b.what;
      // An empty string means upright; otherwise the text names the quarter and both colours. In
      // the 16 x 12 thumbnail the samples run from (4, 3) to (12, 9).
      EXPECT_EQ(uprightProblem(*img), "") << "orientation " << o << ", " << b.what;
    }
  }
}

TEST(PhotoDecoder, HeicAvifWebpPngAndBmpDecodeUprightIntoTheBox) {
  const auto rgb = mediatest::storedQuarters(320, 240, 1);
  // The embedded thumbnail fits 96 x 96: large enough for the 80 x 80 box below, too small for the
  // 8192 one, which has to give the full 320 x 240.
  const std::string heic = mediatest::heicOf(rgb, 320, 240, 96);
  ASSERT_FALSE(heic.empty()) << "libheif has no HEVC encoder here";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"heic", heic},
      {"heic without thumbnail", mediatest::heicOf(rgb, 320, 240, 0)},
      {"avif", mediatest::heicOf(rgb, 320, 240, 0, heif_compression_AV1)},
      {"webp", mediatest::webpOf(rgb, 320, 240)},
      {"png", *encodePng(mediatest::quartersImage(320, 240))},
  };
  for (const Case& c : cases) {
    for (PhotoBox box : {PhotoBox{8192, 8192, true}, PhotoBox{80, 80, true}, PhotoBox{100, 30, false}}) {
      auto img = decodePhotoBytes(c.bytes, box).valueOr(nullptr);
      ASSERT_NE(img, nullptr) << c.what << " into " << box.width;
      // Taken from fitInto, so this checks that each format agrees with it: 80 x 60 for the 80 x
      // 80 box, 100 x 30 for the stretched one.
      const PhotoBox want = fitInto(320, 240, box);
      EXPECT_EQ(img->width, want.width) << c.what;
      EXPECT_EQ(img->height, want.height) << c.what;
      EXPECT_EQ(uprightProblem(*img), "") << c.what << " into " << box.width;
    }
  }
  mediatest::TempDir dir;
  // The surface borrows the pixels of rgb without copying them, so rgb has to outlive it, and
  // SDL_FreeSurface leaves them alone. The cast only satisfies SDL's signature, as saving just
  // reads them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb.data()), 320, 240, 24, 320 * 3,
                                                      SDL_PIXELFORMAT_RGB24);
  ASSERT_EQ(SDL_SaveBMP(s, dir.file("q.bmp").c_str()), 0);
  SDL_FreeSurface(s);
  auto bmp = decodePhotoFile(dir.file("q.bmp"), {80, 80, true}).valueOr(nullptr);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->width, 80);
  EXPECT_EQ(uprightProblem(*bmp), "");
}

TEST(PhotoDecoder, ShrinkingAveragesEachBlock) {
  // 4 x 2 into 2 x 1: each output pixel is the mean of a 2 x 2 block, every channel alike.
  const std::uint8_t rows[2][16] = {{0, 10, 20, 255, 100, 110, 120, 255, 7, 7, 7, 0, 9, 9, 9, 0},
                                    {0, 30, 40, 255, 100, 130, 140, 255, 3, 3, 3, 100, 5, 5, 5, 100}};
  RowShrinker shrink(4, 2, 2, 1);
  shrink.addRow(rows[0]);
  shrink.addRow(rows[1]);
  PixelImage out = shrink.take();
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 1);
  // Red is (0 + 100 + 0 + 100) / 4 = 50 and green (10 + 110 + 30 + 130) / 4 = 70. Alpha does not
  // weight the colours: the second block gives (7 + 9 + 3 + 5) / 4 = 6, where weighting would give
  // 4.
  EXPECT_EQ(out.rgba, (std::vector<std::uint32_t>{packRgba(50, 70, 80, 255), packRgba(6, 6, 6, 50)}));
  RowShrinker cutShort(4, 2, 2, 1);
  cutShort.addRow(rows[0]);
  EXPECT_TRUE(cutShort.take().rgba.empty());  // a picture missing rows is no picture
}

TEST(PhotoDecoder, BrokenPhotosAndLyingMetadataAreHandled) {
  const std::string good = mediatest::jpegOf(mediatest::storedQuarters(32, 24, 1), 32, 24, 1);
  // The same JPEG with EXIF blocks whose offsets and counts point outside them.
  auto withTiff = [&](const std::string& tiff) {
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker, and is stored high byte
    // first.
    const std::size_t length = body.size() + 2;
    return good.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body +
           good.substr(2 + 4 + 6 + 26);  // the EXIF block jpegOf put there is left out
  };
  // The directory offset, 0xFFFFFFF0 in little-endian order, lies far past this 8-byte block.
  const std::string farIfd = withTiff(std::string("II\x2a\0\xF0\xFF\xFF\xFF", 8));
  // Announces 65535 directory entries, with two bytes left to hold them.
  const std::string manyEntries = withTiff(std::string("MM\0\x2a\0\0\0\x08\xFF\xFF\x01\x12", 12));
  // A well-formed orientation entry whose value, 9, is outside 1 to 8.
  const std::string badValue = withTiff(std::string("MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x09\0\0\0\0\0\0", 26));
  for (const std::string* lying : {&farIfd, &manyEntries, &badValue}) {
    // Bad metadata costs the photo only its orientation: it counts as 1, which is right here
    // because the picture was stored upright.
    EXPECT_EQ(jpegOrientation(*lying), 1);
    auto img = decodePhotoBytes(*lying, {}).valueOr(nullptr);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(uprightProblem(*img), "");
  }
  const std::string heic = mediatest::heicOf(mediatest::storedQuarters(64, 48, 1), 64, 48, 0);
  // Found by the photo fuzzer: 1.2 KB that libheif would decode into 1.5 GB.
  const std::string overlayBeyondItsSize =
      readFile(std::string(PEBBLE_SOURCE_DIR) + "/tests/fuzz/corpus/photo/overlay_canvas_beyond_its_size.heic", 1 << 20)
          .valueOr("");
  ASSERT_FALSE(overlayBeyondItsSize.empty());
  const std::string webp = mediatest::webpOf(mediatest::storedQuarters(64, 48, 1), 64, 48);
  // Each says why, for the gallery's line to the parent.
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  // The two size limits are met separately: 65000 (0xFDE8) breaks the one on a side, while sides
  // of about 16383 pass it but multiply to some 268 megapixels. The first case keeps 40 bytes,
  // which is SOI, the 36-byte EXIF segment and two bytes more.
  const Case broken[] = {
      {"jpeg cut in its header", good.substr(0, 40), "its header is malformed"},
      {"jpeg claiming 65000 x 65000",
       std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\xFD\xE8\xFD\xE8\x03", 12) + std::string(300, '\0'),
       "wider or taller than 32768 pixels"},
      {"heic cut short", heic.substr(0, heic.size() / 2), "Invalid input: No 'meta' box"},  // libheif's words
      {"webp cut short", webp.substr(0, webp.size() / 2), "it ends before its picture does"},
      {"webp claiming 16383 x 16383 in a few bytes",
       std::string("RIFF\x1a\0\0\0WEBPVP8L\x0d\0\0\0\x2f\xfe\xff\xff\x0f", 25) + std::string(8, 0),
       "larger than 120 megapixels"},
      {"heic whose overlay canvas is 18587 x 20767 though it says 96 x 64", overlayBeyondItsSize,
       "its boxes do not say how large its picture is"},
      {"nothing", "", "not a JPEG, HEIC, WebP, PNG or BMP picture"},
  };
  for (const Case& c : broken) EXPECT_EQ(decodePhotoBytes(c.bytes, {}).reason(), c.why) << c.what;
  // Set before the call and used with an intact JPEG, so the reason can only come from the cancel.
  std::atomic<bool> cancelled{true};
  EXPECT_EQ(decodePhotoBytes(good, {}, &cancelled).reason(), "no longer wanted");
}

}  // namespace
}  // namespace plat
