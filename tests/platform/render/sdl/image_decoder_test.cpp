#include "platform/render/sdl/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "support/headless_runtime.h"

namespace plat {
namespace {

void writePng(const std::string& path, int w, int h, std::uint32_t rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, rgba);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// Waits for the worker decoding a named pipe to open it, then lets it read the pipe's end (an
// empty file, which fails to decode); false when no reader came within five seconds.
bool releaseReader(const std::string& pipe) {
  int fd = -1;
  for (int i = 0; i < 500 && fd < 0; ++i) {
    fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

TEST(ImageDecoder, DecodesEveryFileAskedForIntoUploadableSurfacesAndReportsFailures) {
  testsupport::TempFolder dir;
  writePng(dir.file("a.png"), 3, 2, 0xFF0000FFu);
  writePng(dir.file("b.png"), 5, 7, 0x00FF0080u);
  ImageDecoder decoder;
  for (const char* f : {"a.png", "b.png", "none.png"}) decoder.request(dir.file(f));
  std::map<std::string, ImageDecoder::Decoded> got;
  for (ImageDecoder::Decoded& d : decoder.takeAll()) got[d.file] = d;
  ASSERT_EQ(got.size(), 3u);
  const SDL_Surface* a = got[dir.file("a.png")].surface.valueOr(nullptr);
  const SDL_Surface* b = got[dir.file("b.png")].surface.valueOr(nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->w, 3);
  EXPECT_EQ(b->h, 7);
  EXPECT_EQ(a->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  EXPECT_EQ(static_cast<const std::uint32_t*>(a->pixels)[0], 0xFFFF0000u);  // red, opaque, as ARGB
  EXPECT_EQ(static_cast<const std::uint32_t*>(b->pixels)[0] >> 24, 0x80u);
  ASSERT_FALSE(got[dir.file("none.png")].surface);
  EXPECT_NE(got[dir.file("none.png")].surface.reason().find("none.png"), std::string::npos)
      << "SDL_image names the file";
  for (auto& [file, d] : got)
    if (d.surface) SDL_FreeSurface(*d.surface);
  EXPECT_TRUE(decoder.takeDone().empty());
}

TEST(ImageDecoder, AskingNeverWaitsAndOneSlowFileHoldsUpNoOther) {
  if (ImageDecoder::decodesInline()) GTEST_SKIP() << "this build decodes on the asking thread";
  testsupport::TempFolder dir;
  writePng(dir.file("quick.png"), 2, 2, 0xFFFFFFFFu);
  const std::string pipe = dir.file("held.png");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ImageDecoder decoder;
  decoder.request(pipe);  // a worker blocks on the pipe until something writes into it
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(decoder.takeDone().empty());
  decoder.request(dir.file("quick.png"));
  std::vector<ImageDecoder::Decoded> quick;
  for (int i = 0; i < 500 && quick.empty(); ++i) {
    quick = decoder.takeDone();
    if (quick.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(quick.size(), 1u);
  EXPECT_EQ(quick[0].file, dir.file("quick.png"));
  ASSERT_TRUE(quick[0].surface) << quick[0].surface.reason();
  SDL_FreeSurface(*quick[0].surface);

  ASSERT_TRUE(releaseReader(pipe)) << "no worker opened the pipe to read it";
  std::vector<ImageDecoder::Decoded> held = decoder.takeAll();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_FALSE(held[0].surface);  // an empty pipe is no picture
}

TEST(ImageDecoder, ADecoderGoneBeforeItsFilesAreDecodedLeavesNothingBehind) {
  testsupport::TempFolder dir;
  writePng(dir.file("big.png"), 512, 512, 0x123456FFu);
  for (int round = 0; round < 20; ++round) {
    ImageDecoder decoder;
    for (int i = 0; i < 4; ++i) decoder.request(dir.file("big.png"));
  }  // queued and in-flight decodes are dropped; the sanitizer's leak check sees their surfaces
  ImageDecoder after;
  after.request(dir.file("big.png"));
  std::vector<ImageDecoder::Decoded> got = after.takeAll();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(got[0].surface) << got[0].surface.reason();
  SDL_FreeSurface(*got[0].surface);
}

// Decoded ahead, a file goes to the first decoder that asks: at once when it is done, as it lands
// when it is still being decoded; a later decoder decodes it afresh.
TEST(ImageDecoder, APrefetchedFileGoesToTheFirstDecoderThatAsksForIt) {
  if (ImageDecoder::decodesInline()) GTEST_SKIP() << "this build decodes on the asking thread";
  testsupport::TempFolder dir;
  writePng(dir.file("ready.png"), 4, 3, 0xFF0000FFu);
  writePng(dir.file("unasked.png"), 64, 64, 0x00FF00FFu);
  const std::string pipe = dir.file("held.png");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ImageDecoder::prefetch(pipe);  // holds one worker until something writes into the pipe
  ImageDecoder::prefetch(dir.file("ready.png"));
  ImageDecoder::prefetch(dir.file("unasked.png"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  ImageDecoder decoder;
  decoder.request(dir.file("ready.png"));
  std::vector<ImageDecoder::Decoded> ready = decoder.takeDone();  // no decode left to wait for
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].file, dir.file("ready.png"));
  ASSERT_TRUE(ready[0].surface) << ready[0].surface.reason();
  EXPECT_EQ((*ready[0].surface)->w, 4);
  SDL_FreeSurface(*ready[0].surface);

  decoder.request(pipe);
  EXPECT_TRUE(decoder.takeDone().empty());
  ASSERT_TRUE(releaseReader(pipe)) << "no worker opened the pipe to read it";
  std::vector<ImageDecoder::Decoded> held = decoder.takeAll();  // handed over as it lands
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].file, pipe);

  ImageDecoder::dropPrefetched();
  ImageDecoder later;
  later.request(dir.file("ready.png"));
  later.request(dir.file("unasked.png"));
  std::vector<ImageDecoder::Decoded> again = later.takeAll();
  ASSERT_EQ(again.size(), 2u);
  for (ImageDecoder::Decoded& d : again) {
    EXPECT_TRUE(d.surface) << d.file;
    if (d.surface) SDL_FreeSurface(*d.surface);
  }
}

}  // namespace
}  // namespace plat
