/*
 * Runs PhotoLibrary against temporary folders and checks what is on disk afterwards. Saving has to
 * pick a free name, leave earlier files untouched and leave no partial file; listing has to choose
 * by name and order by age; picking also clears the remains of dead saves. The folder is the only
 * state that save, list and pick are seen to share here, so files planted by a test stand in for
 * other programs and crashed processes. writeNewPicture is also called directly, to force each way
 * of publishing a file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <set>

#include "platform/media/photos/photo_library.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/photos/new_picture_file.h"
#include "platform/media/overlay/picker_fixture.h"

namespace plat {
namespace {

using mediatest::TempDir;

TEST(PhotoLibrary, SavesUnderNewNamesInAFolderItCreates) {
  TempDir dir;
  PhotoLibrary library(dir.file("Pictures/pebblelite"));
  ASSERT_TRUE(library.save(mediatest::gradient(6, 4, 0x10)));
  ASSERT_TRUE(library.save(mediatest::gradient(6, 4, 0x20)));
  ASSERT_TRUE(library.save(mediatest::gradient(6, 4, 0x30)));
  auto files = library.list().valueOr({});
  ASSERT_EQ(files.size(), 3u);
  std::set<std::string> names, blues;
  // Date, time and a number: saves within the same second differ only in the number.
  const std::regex pattern(R"(pebblelite-\d{8}-\d{6}-\d+\.png)");
  for (const auto& f : files) {
    std::string name = std::filesystem::path(f).filename().string();
    EXPECT_TRUE(std::regex_match(name, pattern)) << name;
    names.insert(name);
    auto img = loadImageDefensively(f).valueOr(nullptr);
    ASSERT_NE(img, nullptr) << f;
    // Pixels are packed as RGBA with alpha in the lowest byte, so a shift by 8 yields blue. The
    // seeds 0x10, 0x20 and 0x30 come back as 16, 32 and 48, which tells the three pictures apart.
    blues.insert(std::to_string((img->at(0, 0) >> 8) & 0xFF));
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(blues, (std::set<std::string>{"16", "32", "48"}));  // no save overwrote another
  // Nothing but the pictures is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(library.folder()), {}), 3);
}

TEST(PhotoLibrary, NeverOverwritesAPictureThatHoldsTheChosenName) {
  TempDir dir;
  PhotoLibrary library(dir.path.string());
  ASSERT_TRUE(library.save(mediatest::gradient(2, 2)));
  std::string taken = library.list().valueOr({}).at(0);
  // Fill the next numbers of this second with foreign files.
  std::string stem = taken.substr(0, taken.rfind('-') + 1);
  // These names are what the next save would try within the same second. Should the clock move on
  // first, the new name gets another stem and the checks below still hold.
  for (int n = 2; n <= 6; ++n) mediatest::writeBytes(stem + std::to_string(n) + ".png", "foreign " + std::to_string(n));
  ASSERT_TRUE(library.save(mediatest::gradient(3, 3)));
  for (int n = 2; n <= 6; ++n) EXPECT_EQ(mediatest::bytesOf(stem + std::to_string(n) + ".png"), "foreign " + std::to_string(n));
  // One first picture, five foreign files and one new picture. The foreign ones count although
  // they hold plain text, because listing does not decode them.
  EXPECT_EQ(library.list().valueOr({}).size(), 7u);
}

// Each way of naming the finished file (the fallbacks for filesystems without hard links or
// rename flags) skips names that are taken and leaves only the new file beside them.
TEST(PhotoLibrary, EveryWayOfNamingKeepsEarlierFilesAndLeavesNoPart) {
  const std::pair<Publish, const char*> ways[] = {
      {Publish::HardLink, "hard link"}, {Publish::RenameNoReplace, "rename"}, {Publish::ExclusiveCreate, "exclusive"}};
  for (const auto& [way, what] : ways) {
    SCOPED_TRACE(what);
    TempDir dir;
    for (int n = 1; n <= 3; ++n) mediatest::writeBytes(dir.file(std::to_string(n) + ".png"), "earlier " + std::to_string(n));
    // The callback turns the attempt number into a name. Attempts 1 to 3 meet existing files, so
    // the fourth gives 4.png. Passing the way explicitly tests each fallback even where the
    // filesystem would not need it.
    const Result<std::string> file = writeNewPicture(
        dir.path.string(), "new picture", [](int n) { return std::to_string(n) + ".png"; }, way);
    ASSERT_TRUE(file) << file.reason();
    EXPECT_EQ(*file, dir.file("4.png"));
    EXPECT_EQ(mediatest::bytesOf(dir.file("4.png")), "new picture");
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(mediatest::bytesOf(dir.file(std::to_string(n) + ".png")), "earlier " + std::to_string(n));
    // Three earlier files and the new one. The iterator also returns hidden files, so a forgotten
    // part would make it five.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 4);
  }
}

TEST(PhotoLibrary, AFolderThatCannotBeMadeSavesNothing) {
  TempDir dir;
  // A plain file where a parent folder is needed makes creating and opening the path fail with
  // ENOTDIR.
  mediatest::writeBytes(dir.file("file"), "not a folder");
  PhotoLibrary library(dir.file("file") + "/pictures");
  const Result<std::string> failed = library.save(mediatest::gradient(2, 2));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.reason(), std::strerror(ENOTDIR));
  EXPECT_EQ(library.list().reason(), std::strerror(ENOTDIR)) << "a library that cannot be looked into says why";
  PhotoLibrary fine(dir.file("ok"));
  EXPECT_EQ(fine.save(PixelImage{}).reason(),
            "the picture could not be encoded: the picture is empty or its pixels do not fill it");
  // Kept as a Result, because valueOr({}) would make a failure look like an empty list.
  const Result<std::vector<std::string>> none = fine.list();
  ASSERT_TRUE(none) << "no folder yet is no photos yet: " << none.reason();
  EXPECT_TRUE(none->empty());
}

TEST(PhotoLibrary, ListsImageFilesNewestFirst) {
  TempDir dir;
  using namespace std::chrono_literals;
  // Read once, so that the ages below are exact distances from one moment and the order cannot
  // depend on how fast the files are written.
  auto now = std::filesystem::file_time_type::clock::now();
  struct Entry {
    const char* name;
    std::chrono::seconds age;
  };
  // The last three must be left out; at one second old they would head the list if let in.
  // Upper-case endings check that case does not matter.
  const Entry entries[] = {{"old.jpg", 300s},     {"new.PNG", 10s},     {"middle.jpeg", 100s}, {"older.bmp", 400s},
                           {"phone.HEIC", 50s},  {"still.heif", 60s},  {"web.webp", 70s},     {"next.avif", 80s},
                           {"notes.txt", 1s},    {".hidden.png", 1s},  {"clip.gif", 1s}};
  for (const auto& e : entries) {
    mediatest::writeBytes(dir.file(e.name), "x");
    // Set after writing, since writing would renew the time.
    std::filesystem::last_write_time(dir.file(e.name), now - e.age);
  }
  // A folder with a picture's ending, which must not be listed.
  std::filesystem::create_directory(dir.file("folder.png"));
  PhotoLibrary library(dir.path.string());
  std::vector<std::string> expected = {dir.file("new.PNG"),   dir.file("phone.HEIC"),  dir.file("still.heif"),
                                       dir.file("web.webp"),  dir.file("next.avif"),   dir.file("middle.jpeg"),
                                       dir.file("old.jpg"),   dir.file("older.bmp")};
  EXPECT_EQ(library.list().valueOr({}), expected);
  EXPECT_TRUE(PhotoLibrary(dir.file("absent")).list().valueOr({}).empty());
}

// A save cut short by a crash leaves its hidden part behind: the next gallery opening removes
// it, and leaves alone the part a live save is writing.
TEST(PhotoLibrary, PickingRemovesThePartsOfSavesWhoseProcessDied) {
  TempDir dir;
  PhotoLibrary library(dir.path.string());
  ASSERT_TRUE(library.save(mediatest::gradient(6, 4)));
  // The child ends at once, through _exit so that it runs none of the test program's exit
  // handlers. It has to be waited for, as an unreaped child still holds its process id.
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string deadPart = ".pebblelite-" + std::to_string(dead) + "-0.png.part";
  const std::string livePart = ".pebblelite-" + std::to_string(::getpid()) + "-9.png.part";
  // The third name has no process id where one belongs, so its owner cannot be judged and it has
  // to stay.
  for (const std::string& name : {deadPart, livePart, std::string(".pebblelite-x-0.png.part")})
    mediatest::writeBytes(dir.file(name), "half a picture");
  mediatest::PickerStage stage;
  mediatest::Answers answers;
  // The parts are checked straight after this call, so the clearing has to be done by the time
  // pick returns.
  library.pick(stage.host(), answers.record());
  EXPECT_FALSE(std::filesystem::exists(dir.file(deadPart)));
  EXPECT_TRUE(std::filesystem::exists(dir.file(livePart)));
  EXPECT_TRUE(std::filesystem::exists(dir.file(".pebblelite-x-0.png.part")));
  // The two parts still in the folder are hidden, so only the saved picture is listed.
  EXPECT_EQ(library.list().valueOr({}).size(), 1u);
  stage.tapOn("cancel");
  // Deferred work runs before the count is read, and cancelling must have answered exactly once by
  // then.
  stage.runDeferred();
  EXPECT_EQ(answers.calls, 1);
}

}  // namespace
}  // namespace plat
