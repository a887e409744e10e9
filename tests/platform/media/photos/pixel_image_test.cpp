/*
 * Checks that pictures survive being written as PNG and read back, and that a damaged, oversized
 * or foreign file is turned away with a precise reason. Each test works in its own temporary
 * folder: savePngAtomically puts a generated gradient there, and loadImageDefensively returns a
 * result whose valueOr(nullptr) gives the picture and whose reason() gives the refusal. The files
 * to be refused are built byte by byte, several of them by altering a sound PNG.
 */
#include "platform/media/photos/pixel_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/media/media_fixtures.h"

namespace plat {
namespace {

using mediatest::TempDir;

// Big-endian, as PNG stores its numbers: each cast to char keeps only the low eight bits, so
// be32(13) gives the bytes 00 00 00 0D.
std::string be32(unsigned long v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

TEST(PixelImage, PngRoundTripKeepsEveryPixelIncludingAlpha) {
  TempDir dir;
  PixelImage img = mediatest::gradient(5, 3);
  // Alpha is the low byte of a pixel. The colour under a zero alpha must come back too, which
  // premultiplied storage would lose.
  img.rgba[7] = 0x11223300;  // fully transparent
  img.rgba[8] = 0xA0B0C080;
  std::string path = dir.file("a.png");
  ASSERT_TRUE(savePngAtomically(img, path));
  auto back = loadImageDefensively(path).valueOr(nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->height, 3);
  EXPECT_EQ(back->rgba, img.rgba);
  // Only the picture is left in the folder: the temporary file was renamed into place.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST(PixelImage, SavingReplacesAWholeFileAndRefusesBadTargets) {
  TempDir dir;
  std::string path = dir.file("b.png");
  ASSERT_TRUE(savePngAtomically(mediatest::gradient(4, 4), path));
  ASSERT_TRUE(savePngAtomically(mediatest::gradient(2, 6), path));
  EXPECT_EQ(loadImageDefensively(path).valueOr(nullptr)->height, 6);

  mediatest::writeBytes(dir.file("plain"), "x");
  EXPECT_FALSE(savePngAtomically(mediatest::gradient(2, 2), dir.file("plain") + "/under-a-file.png"));
  EXPECT_FALSE(savePngAtomically(mediatest::gradient(2, 2), dir.file("missing/folder/c.png")));
  PixelImage empty;
  EXPECT_FALSE(savePngAtomically(empty, dir.file("empty.png")));
  PixelImage inconsistent = mediatest::gradient(3, 3);
  inconsistent.rgba.pop_back();
  EXPECT_FALSE(savePngAtomically(inconsistent, dir.file("short.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("short.png")));
}

TEST(PixelImage, LargeImagesAreScaledDownToTheLongestSide) {
  TempDir dir;
  std::string path = dir.file("wide.png");
  ASSERT_TRUE(savePngAtomically(mediatest::gradient(400, 100), path));
  // The limit of 40 applies to the longer side: 400 becomes 40, a tenth, so 100 becomes 10 and the
  // array holds 40 * 10 = 400 pixels.
  auto small = loadImageDefensively(path, 40).valueOr(nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width, 40);
  EXPECT_EQ(small->height, 10);
  EXPECT_EQ(small->rgba.size(), 400u);
  // Left edge dark red, right edge full red, as in the original.
  EXPECT_LT(small->at(0, 5) >> 24, 0x20u);
  EXPECT_GT(small->at(39, 5) >> 24, 0xE0u);
}

TEST(PixelImage, JpegAndBmpDecodeToo) {
  TempDir dir;
  PixelImage img = mediatest::gradient(16, 8);
  // The surface borrows img's pixels rather than copying them, so img must outlive it; the pitch
  // is 16 pixels of 4 bytes, 64.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), 16, 8, 32, 64, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_EQ(IMG_SaveJPG(s, dir.file("p.jpg").c_str(), 90), 0);
  ASSERT_EQ(SDL_SaveBMP(s, dir.file("p.bmp").c_str()), 0);
  SDL_FreeSurface(s);
  for (const char* name : {"p.jpg", "p.bmp"}) {
    auto back = loadImageDefensively(dir.file(name)).valueOr(nullptr);
    ASSERT_NE(back, nullptr) << name;
    EXPECT_EQ(back->width, 16) << name;
    EXPECT_EQ(back->height, 8) << name;
    EXPECT_EQ(back->at(15, 0) & 0xFF, 0xFFu) << name;  // opaque
  }
}

TEST(PixelImage, DefensiveDecodeRefusesWhatIsNotASaneImage) {
  TempDir dir;
  std::string png = *encodePng(mediatest::gradient(64, 64));
  std::string pngSig = png.substr(0, 8);
  // IHDR claiming 100000 x 100000, with a valid-looking rest of nothing.
  std::string hugePng = pngSig + be32(13) + "IHDR" + be32(100000) + be32(100000) + std::string("\x08\x06\0\0\0", 5) + be32(0);
  // Start of image, then a frame header giving height and width as 0xEA60, 60000 each. The
  // explicit length of 12 keeps the zero bytes, at which a plain literal would end.
  std::string hugeJpeg = std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\xEA\x60\xEA\x60\x03", 12) + std::string(64, '\0');
  std::string jpegWithoutFrame = std::string("\xFF\xD8\xFF\xDA\x00\x08", 6) + std::string(32, '\x55');
  // 14 bytes of file header, then an info header of 0x28 = 40 bytes whose little-endian width is
  // 0x7FFFFFFF, beside a height of only 16.
  std::string hugeBmp = "BM" + std::string(12, '\0') + std::string("\x28\0\0\0", 4) + std::string("\xFF\xFF\xFF\x7F", 4) +
                        std::string("\x10\0\0\0", 4) + std::string(64, '\0');
  std::string pngLyingAboutSize = png;  // header says 64 x 65, data holds 64 x 64
  // Byte 23 is the low byte of the height: 8 bytes of signature, 4 of length, 4 of type and 4 of
  // width come first. The chunk's CRC is left as it was, so it no longer matches.
  pngLyingAboutSize[23] = 65;
  // A chunk after IHDR whose length runs far past the end of the file (a fuzzer's find: libpng
  // spins on it for minutes instead of failing).
  std::string pngOverlongChunk = png.substr(0, 33) + be32(0x003D0009) + "pHYs" + png.substr(33);
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"truncated.png", png.substr(0, png.size() / 2), "its header is malformed"},
      {"text.png", "just some words, not a picture", "not a JPEG, HEIC, WebP, PNG or BMP picture"},
      {"empty.png", "", "not a JPEG, HEIC, WebP, PNG or BMP picture"},
      {"huge-header.png", hugePng, "its header is malformed"},
      {"huge-frame.jpg", hugeJpeg, "wider or taller than 32768 pixels"},
      {"no-frame.jpg", jpegWithoutFrame, "its header is malformed"},
      {"huge.bmp", hugeBmp, "wider or taller than 32768 pixels"},
      {"lying-header.png", pngLyingAboutSize, "IHDR: CRC error"},  // libpng's words
      {"overlong-chunk.png", pngOverlongChunk, "its header is malformed"},
      {"gif.gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a JPEG, HEIC, WebP, PNG or BMP picture"},
  };
  for (const auto& c : cases) {
    mediatest::writeBytes(dir.file(c.name), c.bytes);
    EXPECT_EQ(loadImageDefensively(dir.file(c.name)).reason(), c.why) << c.name;
  }
  EXPECT_EQ(loadImageDefensively(dir.file("absent.png")).reason(), "No such file or directory");
  EXPECT_EQ(loadImageDefensively(dir.path.string()).reason(), "not a regular file");  // a folder
  // A file past the size cap is refused without being read (sparse, so it costs nothing).
  std::string big = dir.file("big.png");
  mediatest::writeBytes(big, png);
  std::filesystem::resize_file(big, 65ull << 20);
  EXPECT_EQ(loadImageDefensively(big).reason(), "larger than 64 MB");
}

}  // namespace
}  // namespace plat
