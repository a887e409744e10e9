#pragma once
// Photos as phones save them, made with the encoders for tests and the gallery benchmark: a
// picture of four coloured quarters stored the way a camera held at each EXIF orientation
// stores it, as JPEG (with the orientation tag), HEIC (with an embedded thumbnail), WebP and
// PNG; and a folder of 120 such photos with some broken files, kept in the build folder.

#include <turbojpeg.h>
#include <unistd.h>
#include <webp/encode.h>
#include <libheif/heif.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media/photos/pixel_image.h"

namespace mediatest {

// The upright picture's quarters: top-left red, top-right green, bottom-left blue, bottom-right white.
constexpr std::uint32_t kTopLeft = 0xE01010FF, kTopRight = 0x10C010FF, kBottomLeft = 0x1010E0FF, kBottomRight = 0xF0F0F0FF;

enum class Side { Top, Bottom, Left, Right };

inline Side opposite(Side s) {
  switch (s) {
    case Side::Top: return Side::Bottom;
    case Side::Bottom: return Side::Top;
    case Side::Left: return Side::Right;
    default: return Side::Left;
  }
}

// The EXIF definition of orientations 1 to 8: which side of the upright scene the stored
// picture's first row and first column show.
inline std::pair<Side, Side> firstRowAndColumn(int orientation) {
  switch (orientation) {
    case 2: return {Side::Top, Side::Right};
    case 3: return {Side::Bottom, Side::Right};
    case 4: return {Side::Bottom, Side::Left};
    case 5: return {Side::Left, Side::Top};
    case 6: return {Side::Right, Side::Top};
    case 7: return {Side::Right, Side::Bottom};
    case 8: return {Side::Left, Side::Bottom};
    default: return {Side::Top, Side::Left};
  }
}

// The stored w x h RGB bytes of the quarters picture taken at the orientation.
inline std::vector<std::uint8_t> storedQuarters(int w, int h, int orientation) {
  const auto [row0, col0] = firstRowAndColumn(orientation);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const Side a = r < h / 2 ? row0 : opposite(row0), b = c < w / 2 ? col0 : opposite(col0);
      const bool top = a == Side::Top || b == Side::Top, left = a == Side::Left || b == Side::Left;
      const std::uint32_t colour = top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(r) * w + c) * 3];
      p[0] = colour >> 24;
      p[1] = colour >> 16 & 0xFF;
      p[2] = colour >> 8 & 0xFF;
    }
  return rgb;
}

// "" when the picture shows the quarters upright (JPEG's losses allowed), else what is wrong.
inline std::string uprightProblem(const plat::PixelImage& img) {
  if (img.width < 4 || img.height < 4) return "too small: " + std::to_string(img.width) + "x" + std::to_string(img.height);
  struct Probe {
    const char* where;
    int x, y;
    std::uint32_t want;
  };
  const Probe probes[] = {{"top-left", img.width / 4, img.height / 4, kTopLeft},
                          {"top-right", img.width * 3 / 4, img.height / 4, kTopRight},
                          {"bottom-left", img.width / 4, img.height * 3 / 4, kBottomLeft},
                          {"bottom-right", img.width * 3 / 4, img.height * 3 / 4, kBottomRight}};
  for (const Probe& p : probes) {
    const std::uint32_t got = img.at(p.x, p.y);
    for (int shift = 8; shift <= 24; shift += 8)
      if (std::abs(static_cast<int>(got >> shift & 0xFF) - static_cast<int>(p.want >> shift & 0xFF)) > 40) {
        char text[64];
        std::snprintf(text, sizeof text, "%s is %08x, not %08x", p.where, got, p.want);
        return text;
      }
  }
  return "";
}

// A baseline JPEG with an EXIF block holding only the orientation tag, right after SOI.
inline std::string jpegOf(const std::vector<std::uint8_t>& rgb, int w, int h, int orientation) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &out, &size, TJSAMP_420, 85, TJFLAG_FASTDCT);
  std::string jpeg(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  tjDestroy(tj);
  const std::string tiff = std::string("MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 19) +
                           static_cast<char>(orientation) + std::string("\0\0\0\0\0\0", 6);
  const std::string body = std::string("Exif\0\0", 6) + tiff;
  const std::size_t length = body.size() + 2;
  const std::string app1 = std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body;
  return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

inline std::string webpOf(const std::vector<std::uint8_t>& rgb, int w, int h) {
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeRGB(rgb.data(), w, h, w * 3, 80, &out);
  std::string webp(reinterpret_cast<const char*>(out), size);
  WebPFree(out);
  return webp;
}

// HEIC (or AVIF) with a thumbnail fitting thumbnailBox x thumbnailBox (none when 0); "" when
// this libheif has no encoder for the format.
inline std::string heicOf(const std::vector<std::uint8_t>& rgb, int w, int h, int thumbnailBox,
                          heif_compression_format format = heif_compression_HEVC) {
  heif_context* ctx = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  std::string bytes;
  if (heif_context_get_encoder_for_format(ctx, format, &encoder).code == heif_error_Ok) {
    heif_encoder_set_lossy_quality(encoder, 60);
    heif_image* img = nullptr;
    heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &img);
    heif_image_add_plane(img, heif_channel_interleaved, w, h, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(img, heif_channel_interleaved, &stride);
    for (int y = 0; y < h; ++y) std::copy_n(&rgb[static_cast<std::size_t>(y) * w * 3], w * 3, plane + static_cast<std::size_t>(y) * stride);
    heif_image_handle* handle = nullptr;
    if (heif_context_encode_image(ctx, img, encoder, nullptr, &handle).code == heif_error_Ok) {
      if (thumbnailBox > 0) {
        heif_image_handle* thumb = nullptr;
        heif_context_encode_thumbnail(ctx, img, handle, encoder, nullptr, thumbnailBox, &thumb);
        if (thumb) heif_image_handle_release(thumb);
      }
      heif_image_handle_release(handle);
      heif_writer writer{};
      writer.writer_api_version = 1;
      writer.write = [](heif_context*, const void* data, size_t size, void* out) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
      };
      heif_context_write(ctx, &writer, &bytes);
    }
    heif_image_release(img);
    heif_encoder_release(encoder);
  }
  heif_context_free(ctx);
  return bytes;
}

inline plat::PixelImage quartersImage(int w, int h) {
  const auto rgb = storedQuarters(w, h, 1);
  plat::PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < img.rgba.size(); ++i)
    img.rgba[i] = std::uint32_t{rgb[3 * i]} << 24 | std::uint32_t{rgb[3 * i + 1]} << 16 | std::uint32_t{rgb[3 * i + 2]} << 8 | 0xFF;
  return img;
}

struct FolderPhoto {
  std::string path;
  bool readable = true;
  int orientation = 1;  // JPEG only
};

// The 120 photos of a phone's camera roll, newest first: 96 JPEGs of 4032 x 3024 (12 of each
// orientation), 8 HEIC of 1280 x 960, 8 WebP of 2000 x 1500, 2 PNGs of 7000 x 7000 and 6
// broken files. Made once under root (a build folder) and reused; the files are not to be changed.
inline std::vector<FolderPhoto> cameraRoll(const std::string& root) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(root) / "camera-roll";
  std::vector<FolderPhoto> photos;
  std::vector<std::pair<std::string, const std::string*>> plan;  // name, bytes
  static std::string jpegs[9], heic, webp, png;
  static const std::string broken[] = {
      std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10),  // cut off in its first segment
      "these are not the bytes of a photo",
      std::string(),
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x10\0\0\0\x10\0\x08\x06\0\0\0", 29),  // header, then nothing
      std::string("RIFF\x20\0\0\0WEBPVP8 \x14\0\0\0", 20) + std::string(12, '\x42'),
      std::string("\0\0\0\x18" "ftypheic\0\0\0\0heicmif1", 24) + std::string(40, '\x07'),
  };
  static const char* brokenNames[] = {"cut.jpg", "words.jpg", "empty.webp", "header-only.png", "noise.webp", "noise.heic"};
  for (int i = 0; i < 96; ++i) photos.push_back({"IMG_" + std::to_string(1000 + i) + ".jpg", true, i % 8 + 1});
  for (int i = 0; i < 8; ++i) photos.push_back({"IMG_" + std::to_string(2000 + i) + ".heic"});
  for (int i = 0; i < 8; ++i) photos.push_back({"download-" + std::to_string(i) + ".webp"});
  for (int i = 0; i < 2; ++i) photos.push_back({"scan-" + std::to_string(i) + ".png"});
  for (const char* name : brokenNames) photos.push_back({name, false});
  if (!fs::exists(folder / "ready")) {
    const fs::path staging = fs::path(root) / ("camera-roll.part-" + std::to_string(getpid()));
    fs::remove_all(staging);
    fs::create_directories(staging);
    for (int o = 1; o <= 8; ++o) jpegs[o] = jpegOf(storedQuarters(4032, 3024, o), 4032, 3024, o);
    heic = heicOf(storedQuarters(1280, 960, 1), 1280, 960, 320);
    webp = webpOf(storedQuarters(2000, 1500, 1), 2000, 1500);
    png = *plat::encodePng(quartersImage(7000, 7000));
    const auto start = fs::file_time_type::clock::now();
    for (std::size_t i = 0; i < photos.size(); ++i) {
      const std::string& name = photos[i].path;
      const std::string* bytes = name.ends_with(".jpg") && photos[i].readable ? &jpegs[photos[i].orientation]
                                 : name.ends_with(".heic") && photos[i].readable ? &heic
                                 : name.ends_with(".webp") && photos[i].readable ? &webp
                                 : name.ends_with(".png") && photos[i].readable ? &png
                                                                                 : &broken[i - 114];
      std::ofstream(staging / name, std::ios::binary) << *bytes;
      fs::last_write_time(staging / name, start - std::chrono::seconds(i));  // the first is the newest
    }
    std::ofstream(staging / "ready") << "made by the photo tests\n";
    std::error_code taken;  // another test process may have made it meanwhile: theirs is as good
    fs::rename(staging, folder, taken);
    if (taken) fs::remove_all(staging);
  }
  for (auto& p : photos) p.path = (folder / p.path).string();
  return photos;
}

}  // namespace mediatest
