#include "platform/media/photos/gallery_picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/display/shapes.h"
#include "platform/input/events.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/photos/photo_library.h"
#include "platform/media/photos/photo_samples.h"
#include "platform/media/overlay/picker_fixture.h"
#include "support/headless_runtime.h"

namespace plat {
namespace {

using mediatest::Answers;
using mediatest::PickerStage;
using mediatest::TempDir;

// "thumbnail", "unreadable" or "" (still a placeholder) for the tile.
std::string tileState(Group& stage, int n) {
  auto* tile = dynamic_cast<Group*>(PickerStage::find(stage, "thumb" + std::to_string(n)));
  if (!tile) return "missing";
  if (PickerStage::find(*tile, "thumbnail")) return "thumbnail";
  if (PickerStage::find(*tile, "unreadable")) return "unreadable";
  return "";
}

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
    ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x11), dir.file("wide.png")));
    mediatest::writeBytes(dir.file("broken.png"), "not a picture");
    ASSERT_TRUE(savePngAtomically(mediatest::gradient(10, 30, 0x22), dir.file("tall.png")));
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
  EXPECT_EQ(answers.last->width, 10);
  EXPECT_EQ(answers.last->height, 30);
  EXPECT_EQ((answers.last->at(0, 0) >> 8) & 0xFF, 0x22u);
  EXPECT_EQ(s.stage.numChildren(), 1u);  // the overlay is gone
}

// The parent's line names a photo that cannot be shown and why, at every opening: decoded afresh,
// or known from the kept thumbnails.
TEST_F(GalleryPicker, APhotoThatCannotBeShownIsNamedWithWhy) {
  const GalleryOptions options{0, 0, dir.file("cache/thumbnails")};
  std::vector<std::string> said;
  for (int opening = 0; opening < 2; ++opening) {
    ::testing::internal::CaptureStderr();
    showGallery(s.host(), files, answers.record(), options);
    EXPECT_TRUE(s.runDeferredUntil([&] { return allTilesSettled(s.stage, 3); }));
    said.push_back(::testing::internal::GetCapturedStderr());
    s.tapOn("cancel");
    s.runDeferred();
  }
  EXPECT_EQ(said[0], "pebblelite: the photo " + dir.file("broken.png") +
                         " cannot be shown (not a JPEG, HEIC, WebP, PNG or BMP picture)\n");
  EXPECT_EQ(said[1], "pebblelite: the photo " + dir.file("broken.png") +
                         " cannot be shown (it could not be read when last tried, and has not changed since)\n");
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
    c.act(s);
    // Whatever the workers still finish is thrown away: no second answer, ever.
    std::this_thread::sleep_for(std::chrono::milliseconds(c.whileDecoding ? 300 : 20));
    s.runDeferred();
    EXPECT_EQ(a.calls, 1) << c.how;
  }
}

TEST_F(GalleryPicker, ThePickedPhotoIsDecodedNoLargerThanItIsShownNorThanTheTextureLimit) {
  mediatest::writeBytes(dir.file("phone.jpg"), mediatest::jpegOf(mediatest::storedQuarters(4032, 3024, 6), 4032, 3024, 6));
  struct Case {
    float pixelsPerUnit;
    int textureLimit;
    GalleryOptions options;
    int wantW, wantH;
  };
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
  ASSERT_TRUE(s.tapOn("thumb1"));
  int settled = 0;  // tiles with their thumbnail or mark while the picker was still up
  ASSERT_TRUE(s.runDeferredUntil([&] {
    if (answers.calls > 0) return true;
    settled = 0;
    for (int n = 1; n <= 120; ++n) settled += tileState(s.stage, n) == "thumbnail" || tileState(s.stage, n) == "unreadable";
    return false;
  }));
  ASSERT_NE(answers.last, nullptr);
  EXPECT_EQ(mediatest::uprightProblem(*answers.last), "");
  EXPECT_LT(settled, 60) << "the picked photo waited behind the thumbnails";
}

// The kept entries of the cache folder, each with the photo it names.
std::map<std::string, std::string> keptEntries(const std::string& cache) {
  std::map<std::string, std::string> entries;
  std::error_code none;
  for (const auto& e : std::filesystem::directory_iterator(cache, none))
    if (e.path().extension() == ".thumb") entries[e.path().filename().string()] = mediatest::bytesOf(e.path().string());
  return entries;
}

bool names(const std::string& entry, const std::string& photo) { return entry.find(photo + "\n") != std::string::npos; }

TEST_F(GalleryPicker, ASecondOpeningTakesTheKeptThumbnailsUntilAFileChanges) {
  namespace fs = std::filesystem;
  const std::string cache = dir.file("cache/thumbnails");
  const GalleryOptions options{0, 0, cache};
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
  const auto first = keptEntries(cache);
  EXPECT_EQ(first.size(), 3u);  // the unreadable one is remembered too
  struct stat folder {};
  ASSERT_EQ(::lstat(cache.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  auto entryOf = [&](const std::string& photo) {
    for (const auto& [name, bytes] : keptEntries(cache))
      if (names(bytes, photo)) return fs::path(cache) / name;
    return fs::path();
  };
  const fs::path firstEntry = entryOf(files[0]);
  ASSERT_FALSE(firstEntry.empty());
  struct stat before {};
  ASSERT_EQ(::stat(firstEntry.c_str(), &before), 0);
  EXPECT_EQ(open(), 0x11u);  // taken as kept: the entry is not written again
  struct stat after {};
  ASSERT_EQ(::stat(firstEntry.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(keptEntries(cache), first);

  // Other pixels renamed over the photo, as a save does, with its size and modification time:
  // another file, so another photo.
  const auto when = fs::last_write_time(files[0]);
  const auto size = fs::file_size(files[0]);
  ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x99), files[0]));
  ASSERT_EQ(fs::file_size(files[0]), size);
  fs::last_write_time(files[0], when);
  EXPECT_EQ(open(), 0x99u);

  // An entry for the photo as it is now, but holding the old picture: taken when it is a file
  // of ours, and not when it is a link or another user's file.
  const fs::path entry = entryOf(files[0]);
  ASSERT_FALSE(entry.empty());
  const std::string current = mediatest::bytesOf(entry.string()), old = first.at(firstEntry.filename().string());
  const std::string forged = current.substr(0, current.find("RIFF")) + old.substr(old.find("RIFF"));
  mediatest::writeBytes(entry.string(), forged);
  EXPECT_EQ(open(), 0x11u);
  const std::string copy = dir.file("entry-copy");
  fs::copy_file(entry, copy);
  fs::remove(entry);
  fs::create_symlink(copy, entry);
  EXPECT_EQ(open(), 0x99u);  // decoded afresh, and kept again in place of the link
  EXPECT_FALSE(fs::is_symlink(entry));
  if (::getuid() == 0) {
    mediatest::writeBytes(entry.string(), forged);
    ASSERT_EQ(::chown(entry.c_str(), 65534, 65534), 0);
    EXPECT_EQ(open(), 0x99u);
  }

  // A new modification time is a new photo.
  ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x66), files[0]));
  fs::last_write_time(files[0], when + std::chrono::seconds(3));
  EXPECT_EQ(open(), 0x66u);
}

// A photo replaced (a save renamed over it) while its thumbnail decodes: the thumbnail of the
// picture that was there is not kept as the new one's.
TEST_F(GalleryPicker, APhotoReplacedWhileItsThumbnailDecodesIsDecodedAgainNextTime) {
  const auto roll = mediatest::cameraRoll(std::filesystem::path(PEBBLE_BINARY).parent_path().string());
  const std::string photo = dir.file("scan.png"), cache = dir.file("cache/thumbnails");
  std::filesystem::copy_file(roll[112].path, photo);  // 7000 x 7000: its thumbnail takes a while
  Answers a;
  showGallery(s.host(), {photo}, a.record(), {0, 0, cache});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard<std::mutex> lock(s.deferMutex);
    ASSERT_TRUE(s.deferred.empty()) << "the thumbnail was done before the photo could be replaced";
  }
  ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x99), photo));
  ASSERT_TRUE(s.runDeferredUntil([&] { return allTilesSettled(s.stage, 1); }));
  s.tapOn("cancel");
  s.runDeferred();

  showGallery(s.host(), {photo}, a.record(), {0, 0, cache});
  ASSERT_TRUE(s.runDeferredUntil([&] { return allTilesSettled(s.stage, 1); }));
  ASSERT_EQ(tileState(s.stage, 1), "thumbnail");
  EXPECT_EQ(thumbnailOf(s.stage, 1)->width, 40);
  EXPECT_EQ((thumbnailOf(s.stage, 1)->at(0, 0) >> 8) & 0xFF, 0x99u);
  s.tapOn("cancel");
  s.runDeferred();
}

// What is kept of photos since deleted or replaced goes at the next opening, and so do the
// half-written entries of galleries whose process died; a live writer's are left alone.
TEST_F(GalleryPicker, KeptThumbnailsOfPhotosThatAreGoneOrChangedAreRemoved) {
  const std::string cache = dir.file("cache/thumbnails");
  auto open = [&](const std::vector<std::string>& shown) {
    Answers a;
    showGallery(s.host(), shown, a.record(), {0, 0, cache});
    EXPECT_TRUE(s.runDeferredUntil([&] { return allTilesSettled(s.stage, static_cast<int>(shown.size())); }));
    s.tapOn("cancel");
    s.runDeferred();
  };
  open(files);
  ASSERT_EQ(keptEntries(cache).size(), 3u);
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string deadWriters = ".0123456789abcdef.thumb.tmp-" + std::to_string(dead) + "-0";
  const std::string liveWriters = ".0123456789abcdef.thumb.tmp-" + std::to_string(::getpid()) + "-7";
  mediatest::writeBytes(cache + "/" + deadWriters, "half an entry");
  mediatest::writeBytes(cache + "/" + liveWriters, "being written");
  std::filesystem::remove(files[2]);
  ASSERT_TRUE(savePngAtomically(mediatest::gradient(40, 20, 0x77), files[0]));

  open({files[0], files[1]});
  // The sweep runs behind the thumbnails, on a worker.
  auto swept = [&] {
    const auto kept = keptEntries(cache);
    int ofDeleted = 0, ofReplaced = 0;
    for (const auto& [name, bytes] : kept) {
      ofDeleted += names(bytes, files[2]);
      ofReplaced += names(bytes, files[0]);
    }
    return kept.size() == 2 && ofDeleted == 0 && ofReplaced == 1 && !std::filesystem::exists(cache + "/" + deadWriters);
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!swept() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(swept());
  EXPECT_TRUE(std::filesystem::exists(cache + "/" + liveWriters));
}

TEST(GalleryInTheApp, ThePhotoLibraryPicksThroughTheRunningApp) {
  testsupport::HeadlessRuntime app;
  Runtime& rt = app.rt();
  rt.start();
  ASSERT_TRUE(rt.photos().save(mediatest::gradient(30, 30, 0x33)));
  Answers answers;
  rt.photos().pick(answers.record());
  rt.step(20);
  DisplayObject* thumb = PickerStage::find(rt.stage(), "thumb1");
  ASSERT_NE(thumb, nullptr);
  Bounds b = thumb->contentBounds();
  rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answers.calls == 0 && std::chrono::steady_clock::now() < end) rt.step(1000.0 / 60);
  ASSERT_EQ(answers.calls, 1);
  ASSERT_NE(answers.last, nullptr);
  EXPECT_EQ(answers.last->width, 30);
  EXPECT_EQ(PickerStage::find(rt.stage(), "modalPicker"), nullptr);
}

}  // namespace
}  // namespace plat
