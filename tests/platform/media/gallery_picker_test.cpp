/*
 * Opens the gallery over small sets of files and checks its tiles, the picture it answers with,
 * how it is cancelled, the size it decodes to and the thumbnails it keeps on disk. Decoding
 * happens on workers and comes back as deferred work, so tests run that work until a condition
 * holds and then look at the stage. Test pictures carry a known blue value or size, which tells
 * whose pixels ended up on show. The last test goes through the photo library of a running app
 * instead of a bare stage.
 */
#include "platform/media/gallery_picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/display/shapes.h"
#include "platform/input/events.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/photo_library.h"
#include "platform/media/photo_samples.h"
#include "platform/media/picker_fixture.h"
#include "support/headless_runtime.h"

namespace plat {
namespace {

using mediatest::Answers;
using mediatest::PickerStage;
using mediatest::TempDir;

// "thumbnail", "unreadable" or "" (still a placeholder) for the tile.
std::string tileState(Group& stage, int n) {
  // Tiles are numbered from 1. One that does not exist gives "missing", which is not empty and so
  // counts as settled in allTilesSettled.
  auto* tile = dynamic_cast<Group*>(PickerStage::find(stage, "thumb" + std::to_string(n)));
  if (!tile) return "missing";
  if (PickerStage::find(*tile, "thumbnail")) return "thumbnail";
  if (PickerStage::find(*tile, "unreadable")) return "unreadable";
  return "";
}

// Null while the tile has no thumbnail. The pointer is borrowed from the image on the stage.
const PixelImage* thumbnailOf(Group& stage, int n) {
  auto* tile = dynamic_cast<Group*>(PickerStage::find(stage, "thumb" + std::to_string(n)));
  auto* img = tile ? dynamic_cast<Image*>(PickerStage::find(*tile, "thumbnail")) : nullptr;
  return img ? img->pixels().get() : nullptr;
}

bool allTilesSettled(Group& stage, int count) {
  for (int n = 1; n <= count; ++n)
    if (tileState(stage, n).empty()) return false;
  return true;
}

bool busyShown(Group& stage) {
  DisplayObject* busy = PickerStage::find(stage, "busy");
  return busy && busy->isVisible();
}

class GalleryPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two good pictures differ in shape and in blue value, 40 x 20 with 0x11 and 10 x 30 with
    // 0x22, so an answer shows which of them was picked.
    ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x11), dir.file("wide.png")));
    mediatest::writeBytes(dir.file("broken.png"), "not a picture");
    ASSERT_TRUE(savePngAtomically(mediatest::gradient(10, 30, 0x22), dir.file("tall.png")));
    // Fills the 480 x 320 stage and counts taps that leak through the gallery. It is also the one
    // child that should remain once the overlay has closed.
    below = s.stage.add<Rect>(480, 320);
    below->setPosition(240, 160);
    below->onTap([this](const TapEvent&) { return ++tapsBelow, true; });
    files = {dir.file("wide.png"), dir.file("broken.png"), dir.file("tall.png")};
  }
  TempDir dir;
  PickerStage s;
  Rect* below = nullptr;
  int tapsBelow = 0;
  std::vector<std::string> files;
  Answers answers;
};

TEST_F(GalleryPicker, ATileForEveryFileFillsInAndATapPicksThatPicture) {
  showGallery(s.host(), files, answers.record());
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(tileState(s.stage, n), "") << n;  // at once, before any decoding
  ASSERT_TRUE(s.runDeferredUntil([&] { return allTilesSettled(s.stage, 3); }));
  EXPECT_EQ(tileState(s.stage, 1), "thumbnail");
  EXPECT_EQ(tileState(s.stage, 2), "unreadable");  // kept, and marked, so a parent sees why
  EXPECT_EQ(tileState(s.stage, 3), "thumbnail");
  s.input.tap(5, 315);  // over the screen below, outside the grid
  EXPECT_EQ(tapsBelow, 0);

  ASSERT_TRUE(s.tapOn("thumb2"));  // not readable: nothing happens
  EXPECT_FALSE(busyShown(s.stage));
  ASSERT_TRUE(s.tapOn("thumb3"));
  EXPECT_TRUE(busyShown(s.stage));
  ASSERT_TRUE(s.tapOn("thumb1"));  // while one decodes, another tap changes nothing
  ASSERT_TRUE(s.runDeferredUntil([&] { return answers.calls > 0; }));
  ASSERT_EQ(answers.calls, 1);
  ASSERT_NE(answers.last, nullptr);
  // 10 x 30 is the picture of the third tile. Had the later tap on the first tile counted, this
  // would be 40 x 20.
  EXPECT_EQ(answers.last->width, 10);
  EXPECT_EQ(answers.last->height, 30);
  EXPECT_EQ((answers.last->at(0, 0) >> 8) & 0xFF, 0x22u);
  EXPECT_EQ(s.stage.numChildren(), 1u);  // the overlay is gone
}

TEST_F(GalleryPicker, CancelAndBackAnswerWithNoneAlsoWhileAPhotoDecodes) {
  const auto roll = mediatest::cameraRoll(std::filesystem::path(PEBBLE_BINARY).parent_path().string());
  const std::string big = roll[112].path;  // 7000 x 7000 PNG: long enough to decode that a cancel lands meanwhile
  ASSERT_TRUE(big.ends_with(".png"));
  struct Case {
    const char* how;
    bool whileDecoding;
    std::function<void(PickerStage&)> act;
  };
  // Taps by place, 28 units in from the top right corner of the 480 wide stage, at (452, 28).
  auto cancelButton = [](PickerStage& st) { st.input.tap(480 - 28, 28); };
  auto backKey = [](PickerStage& st) {
    st.input.key({"back", true});
    st.input.key({"back", false});
  };
  const Case cases[] = {
      {"cancel button", false, cancelButton},
      {"back key", false, backKey},
      {"cancel button while decoding", true, cancelButton},
      {"back key while decoding", true, backKey},
  };
  for (const auto& c : cases) {
    Answers a;
    // The big photo comes first, so it is tile 1, the one tapped in the cases that cancel during a
    // decode.
    showGallery(s.host(), {big, files[0]}, a.record());
    if (c.whileDecoding) {
      ASSERT_TRUE(s.tapOn("thumb1"));
      ASSERT_TRUE(busyShown(s.stage)) << c.how;
    }
    c.act(s);
    s.runDeferred();
    EXPECT_EQ(a.calls, 1) << c.how;
    EXPECT_EQ(a.last, nullptr) << c.how;
    EXPECT_EQ(s.stage.numChildren(), 1u) << c.how;
    // The same act again, with the picker already gone, must not produce another answer.
    c.act(s);
    // Whatever the workers still finish is thrown away: no second answer, ever.
    std::this_thread::sleep_for(std::chrono::milliseconds(c.whileDecoding ? 300 : 20));
    s.runDeferred();
    EXPECT_EQ(a.calls, 1) << c.how;
  }
}

TEST_F(GalleryPicker, ThePickedPhotoIsDecodedNoLargerThanItIsShownNorThanTheTextureLimit) {
  // Stored as 4032 x 3024 with orientation 6, which swaps the sides, so upright it is 3024 x 4032.
  mediatest::writeBytes(dir.file("phone.jpg"), mediatest::jpegOf(mediatest::storedQuarters(4032, 3024, 6), 4032, 3024, 6));
  struct Case {
    float pixelsPerUnit;
    int textureLimit;
    GalleryOptions options;
    int wantW, wantH;
  };
  // Each side is limited separately to the smallest of its shown size in pixels rounded up, the
  // photo's own size and the texture limit. At 2.5 pixels per unit 378.18 becomes 945.45, so 946.
  // At 20 the shown size is beyond the photo's, which leaves 3024 x 4032 unless the limit of 1024
  // cuts both sides.
  const Case cases[] = {
      {1, 4096, {378.18f, 238.37f, ""}, 379, 239},
      {2.5f, 4096, {378.18f, 238.37f, ""}, 946, 596},
      {20, 4096, {378.18f, 238.37f, ""}, 3024, 4032},  // shown larger than it is: its own pixels
      {20, 1024, {378.18f, 238.37f, ""}, 1024, 1024},
      {1, 4096, {}, 480, 320},  // no size given: the content area
  };
  for (const Case& c : cases) {
    s.pixelsPerUnit = c.pixelsPerUnit;
    s.maxTextureSide = c.textureLimit;
    Answers a;
    showGallery(s.host(), {dir.file("phone.jpg")}, a.record(), c.options);
    ASSERT_TRUE(s.tapOn("thumb1"));
    ASSERT_TRUE(s.runDeferredUntil([&] { return a.calls > 0; }));
    ASSERT_NE(a.last, nullptr);
    EXPECT_EQ(a.last->width, c.wantW) << c.pixelsPerUnit << " " << c.textureLimit;
    EXPECT_EQ(a.last->height, c.wantH) << c.pixelsPerUnit << " " << c.textureLimit;
    EXPECT_EQ(mediatest::uprightProblem(*a.last), "");
  }
}

TEST_F(GalleryPicker, APickedPhotoGoesAheadOfTheThumbnailsStillToDecode) {
  const auto roll = mediatest::cameraRoll(std::filesystem::path(PEBBLE_BINARY).parent_path().string());
  std::vector<std::string> paths;
  for (const auto& p : roll) paths.push_back(p.path);
  showGallery(s.host(), paths, answers.record(), {378.18f, 238.37f, ""});
  // Tapped straight after opening, when the thumbnails of 120 files are still to be decoded.
  ASSERT_TRUE(s.tapOn("thumb1"));
  int settled = 0;  // tiles with their thumbnail or mark while the picker was still up
  ASSERT_TRUE(s.runDeferredUntil([&] {
    // Returns before counting again, because the tiles go away with the picker. The count that
    // stays is the last one taken while it was up.
    if (answers.calls > 0) return true;
    settled = 0;
    for (int n = 1; n <= 120; ++n) settled += tileState(s.stage, n) == "thumbnail" || tileState(s.stage, n) == "unreadable";
    return false;
  }));
  ASSERT_NE(answers.last, nullptr);
  EXPECT_EQ(mediatest::uprightProblem(*answers.last), "");
  EXPECT_LT(settled, 60) << "the picked photo waited behind the thumbnails";
}

TEST_F(GalleryPicker, ASecondOpeningTakesTheKeptThumbnailsUntilAFileChanges) {
  namespace fs = std::filesystem;
  const std::string cache = dir.file("cache/thumbnails");
  const GalleryOptions options{0, 0, cache};
  // Opens the gallery, waits for its tiles, cancels, and returns the blue value of the first
  // thumbnail. That value shows whether the thumbnail was kept from before or decoded from the
  // file as it is now.
  auto open = [&] {
    Answers a;
    showGallery(s.host(), files, a.record(), options);
    EXPECT_TRUE(s.runDeferredUntil([&] { return allTilesSettled(s.stage, 3); }));
    const std::uint32_t blue = (thumbnailOf(s.stage, 1)->at(0, 0) >> 8) & 0xFF;
    EXPECT_EQ(tileState(s.stage, 2), "unreadable");
    s.tapOn("cancel");
    s.runDeferred();
    return blue;
  };
  EXPECT_EQ(open(), 0x11u);
  int entries = 0;
  for (const auto& e : fs::directory_iterator(cache)) entries += e.path().extension() == ".thumb";
  EXPECT_EQ(entries, 3);  // the unreadable one is remembered too
  struct stat folder {};
  ASSERT_EQ(::lstat(cache.c_str(), &folder), 0);
  // The cache folder is open to its owner alone. lstat looks at the entry itself, so a link in its
  // place would not pass for a folder.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  // Other pixels, same size and modification time: the kept thumbnail is what shows.
  const auto when = fs::last_write_time(files[0]);
  const auto size = fs::file_size(files[0]);
  ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x99), files[0]));
  // The new picture must come out at the same size in bytes, or the file would differ in more than
  // its pixels and the next check would prove nothing.
  ASSERT_EQ(fs::file_size(files[0]), size);
  fs::last_write_time(files[0], when);
  EXPECT_EQ(open(), 0x11u);

  // A kept entry that is a link, or another user's file, is not ours to trust.
  fs::path entry;
  for (const auto& e : fs::directory_iterator(cache)) {
    // An entry holds the path of the photo it belongs to, which is how the one for the first file
    // is found here.
    if (mediatest::bytesOf(e.path().string()).find(files[0]) != std::string::npos) entry = e.path();
  }
  ASSERT_FALSE(entry.empty());
  const std::string copy = dir.file("entry-copy");
  fs::copy_file(entry, copy);
  fs::remove(entry);
  // The link leads to a valid entry with the old 0x11 thumbnail. Following it would show 0x11, so
  // 0x99 proves that the file was decoded again.
  fs::create_symlink(copy, entry);
  EXPECT_EQ(open(), 0x99u);  // decoded afresh, and kept again in place of the link
  EXPECT_FALSE(fs::is_symlink(entry));
  // Giving a file to another user takes root, so this part is left out for other users.
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(entry.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x55), files[0]));
    fs::last_write_time(files[0], when);
    // If the 0x55 picture compresses to another size, a fresh decode would be due for that reason
    // alone and would say nothing about the owner.
    if (fs::file_size(files[0]) == size) {
      EXPECT_EQ(open(), 0x55u);
    }
  }

  // A new modification time is a new photo.
  ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x66), files[0]));
  fs::last_write_time(files[0], when + std::chrono::seconds(3));
  EXPECT_EQ(open(), 0x66u);
}

TEST(GalleryInTheApp, ThePhotoLibraryPicksThroughTheRunningApp) {
  testsupport::HeadlessRuntime app;
  Runtime& rt = app.rt();
  rt.start();
  // Puts a single photo into the library, so the gallery has a first tile to tap. At 30 x 30 it is
  // smaller than the area it is shown in and comes back at its own size.
  ASSERT_TRUE(rt.photos().save(mediatest::gradient(30, 30, 0x33)));
  Answers answers;
  rt.photos().pick(answers.record());
  rt.step(20);
  DisplayObject* thumb = PickerStage::find(rt.stage(), "thumb1");
  ASSERT_NE(thumb, nullptr);
  Bounds b = thumb->contentBounds();
  rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  // The time limit turns an answer that does not come into a failed check instead of a hang.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answers.calls == 0 && std::chrono::steady_clock::now() < end) rt.step(1000.0 / 60);
  ASSERT_EQ(answers.calls, 1);
  ASSERT_NE(answers.last, nullptr);
  EXPECT_EQ(answers.last->width, 30);
  EXPECT_EQ(PickerStage::find(rt.stage(), "modalPicker"), nullptr);
}

}  // namespace
}  // namespace plat
