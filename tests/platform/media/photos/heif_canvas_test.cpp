#include "platform/media/photos/heif_canvas.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include "platform/media/photos/photo_samples.h"

namespace plat {
namespace {

// The item libheif itself takes for the photo.
std::optional<std::uint32_t> libheifPrimary(const std::string& file) {
  heif_context* ctx = heif_context_alloc();
  heif_item_id id = 0;
  const bool ok = heif_context_read_from_memory_without_copy(ctx, file.data(), file.size(), nullptr).code ==
                      heif_error_Ok &&
                  heif_context_get_primary_image_ID(ctx, &id).code == heif_error_Ok;
  heif_context_free(ctx);
  return ok ? std::optional<std::uint32_t>(id) : std::nullopt;
}

// A browser decodes these itself: the limits are checked on the primary item's canvas first.
TEST(HeifCanvas, ThePrimaryItemIsTheOneLibheifTakesAndHasThePhotosSize) {
  const auto rgb = mediatest::storedQuarters(320, 240, 1);
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"heic with a thumbnail", mediatest::heicOf(rgb, 320, 240, 96)},
      {"heic without one", mediatest::heicOf(rgb, 320, 240, 0)},
      {"avif", mediatest::heicOf(rgb, 320, 240, 0, heif_compression_AV1)},
  };
  for (const auto& c : cases) {
    if (c.file.empty()) continue;  // no encoder for the format in this libheif
    const auto expected = libheifPrimary(c.file);
    ASSERT_TRUE(expected) << c.name;
    const auto primary = heifPrimaryItem(c.file);
    ASSERT_EQ(primary, expected) << c.name;
    const auto canvas = heifCanvas(c.file, *primary);
    ASSERT_TRUE(canvas) << c.name;
    EXPECT_EQ(canvas->width, 320) << c.name;
    EXPECT_EQ(canvas->height, 240) << c.name;
    // Cut before its meta box ends, a file names no primary item.
    EXPECT_FALSE(heifPrimaryItem(c.file.substr(0, 64))) << c.name;
  }
  EXPECT_FALSE(heifPrimaryItem("\xFF\xD8\xFF\xE0 not a HEIF file at all"));
}

}  // namespace
}  // namespace plat
