// Saving a picture from outside, as a family's machine would have it: a pictures folder that
// cannot be used shows the could-not-be-saved notice, names the folder and the reason on stderr
// and leaves nothing behind; a filesystem without hard links still gets every picture. Run as an
// ordinary user, since root ignores permissions.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/photos/pixel_image.h"
#include "tests/app/shell/outside_run.h"

namespace app {
namespace {

using testing::OutsideOptions;
using testing::OutsideRun;
using testing::TempFolder;

// The default window (512 x 320 content): menu -> colouring chooser -> colouring, then Save.
std::string saveOnColouring(const TempFolder& docs) {
  return "at 500 tap 338 257\n"
         "at 2000 tap 271 132\n"
         "at 3500 tap 496 294\n"
         "at 3600 dump " + docs.file("saved.json") + "\n";
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

// Whatever lies over the saved area for a moment (the notice of the save before, the booth's
// camera popup) is hidden while the picture is taken: a second save of an unchanged screen stores
// the very same picture as the first.
TEST(SaveToLibraryRun, NoticesAndPopupsAreNoPartOfThePicture) {
  struct Case {
    const char* what;
    const char* script;
  };
  const Case cases[] = {
      // Colouring: Save, and Save again while "Saved" shows.
      {"colouring", "at 500 tap 338 257\nat 2000 tap 271 132\nat 3500 tap 496 294\nat 4000 tap 496 294\n"},
      // Booth: Save; open the camera popup over the work area's corner; Save while both show.
      {"booth", "at 500 tap 394.24 112\nat 2000 tap 480.9 291\nat 2300 tap 29.5 291\nat 2800 tap 480.9 291\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder docs("save-overlays");
    const OutsideRun run = testing::runOutside(docs, c.script);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> names = entries(docs.file("pictures"));
    ASSERT_EQ(names.size(), 2u);
    std::sort(names.begin(), names.end());
    const auto first = plat::loadImageDefensively(docs.file("pictures/" + names[0])).valueOr(nullptr);
    const auto second = plat::loadImageDefensively(docs.file("pictures/" + names[1])).valueOr(nullptr);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->width, second->width);
    ASSERT_EQ(first->height, second->height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first->rgba.size(); ++i) differing += first->rgba[i] != second->rgba[i];
    EXPECT_EQ(differing, 0u) << "of " << first->rgba.size() << " pixels";
  }
}

// A small tmpfs where mount works (root), unmounted with the test.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& at) : at_(at) {
    std::filesystem::create_directories(at);
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=4k,mode=0777") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

TEST(SaveToLibraryRun, AFolderThatCannotTakeThePictureSaysSoAndLeavesNothing) {
  struct Case {
    const char* what;
    const char* error;  // as stderr names it
    std::function<std::string(const std::string& place)> make;  // makes the hostile place, returns --pictures
  };
  const Case cases[] = {
      {"a read-only folder", "Permission denied",
       [](const std::string& p) {
         std::filesystem::create_directory(p + "/pictures");
         ::chmod((p + "/pictures").c_str(), 0555);
         return p + "/pictures";
       }},
      {"a missing folder in a read-only one", "Permission denied",
       [](const std::string& p) {
         std::filesystem::create_directory(p + "/locked");
         ::chmod((p + "/locked").c_str(), 0555);
         return p + "/locked/pictures";
       }},
      {"a file in its place", "Not a directory",
       [](const std::string& p) {
         std::ofstream(p + "/pictures") << "not a folder";
         return p + "/pictures";
       }},
      {"a link loop in its place", "Too many levels of symbolic links",
       [](const std::string& p) {
         std::filesystem::create_symlink(p + "/pictures", p + "/pictures");
         return p + "/pictures";
       }},
      {"a full disk", "No space left on device", [](const std::string& p) { return p + "/disk"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder docs("save-fails");
    const std::string place = docs.file("place");
    std::filesystem::create_directory(place);
    std::unique_ptr<SmallDisk> disk;
    if (std::string(c.what) == "a full disk") {
      disk = std::make_unique<SmallDisk>(place + "/disk");
      if (!disk->mounted()) {
        std::printf("[  SKIPPED ] %s: a 4 KB tmpfs cannot be mounted here (not root, or no mount rights)\n", c.what);
        continue;
      }
    }
    const std::string pictures = c.make(place);
    const OutsideRun run = testing::runOutside(docs, saveOnColouring(docs), {.asOrdinaryUser = true, .pictures = pictures});
    EXPECT_EQ(run.code, 0) << run.err;
    const nlohmann::json dump = testing::readDump(docs, "saved.json");
    ASSERT_FALSE(dump.is_discarded()) << run.err;
    EXPECT_EQ(dump["scene"], "content.page.coloring");
    EXPECT_EQ(testing::dumpAlpha(dump, "Popup_pad"), 1);
    EXPECT_EQ(testing::dumpAlpha(dump, "NotSaved"), 1);
    EXPECT_EQ(testing::dumpAlpha(dump, "Saved"), 0) << "no false Saved";
    EXPECT_NE(run.err.find("could not be saved in " + pictures + ": " + c.error), std::string::npos) << run.err;
    // Nothing of the picture is left: no staged part, no half-written file.
    std::error_code notAFolder;
    if (std::filesystem::is_directory(pictures, notAFolder)) {
      EXPECT_EQ(entries(pictures), std::vector<std::string>{});
    }
  }
}

// link() refused as on FAT or SMB: the picture still lands, under a new name, whole, and an
// earlier picture of the folder is never written over.
TEST(SaveToLibraryRun, WithoutHardLinksThePictureStillLandsUnderANewName) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> env;
  };
  const Case cases[] = {
      {"renamed without replacing", {{"LD_PRELOAD", PEBBLE_NO_HARD_LINKS_SHIM}}},
      {"created exclusively", {{"LD_PRELOAD", PEBBLE_NO_HARD_LINKS_SHIM}, {"PEBBLE_SHIM_NO_RENAME_FLAGS", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder docs("save-no-links");
    const std::string pictures = docs.file("pictures");
    std::filesystem::create_directory(pictures);
    std::ofstream(pictures + "/earlier.png") << "an earlier picture";
    if (testing::dropsRoot()) ::chown(pictures.c_str(), testing::kNobody, testing::kNobody);
    const std::string script = saveOnColouring(docs) + "at 3700 tap 496 294\n";  // and a second one
    const OutsideRun run =
        testing::runOutside(docs, script, {.env = c.env, .asOrdinaryUser = true, .pictures = pictures});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("could not be saved"), std::string::npos) << run.err;
    const nlohmann::json dump = testing::readDump(docs, "saved.json");
    EXPECT_EQ(testing::dumpAlpha(dump, "Saved"), 1);
    EXPECT_EQ(testing::dumpAlpha(dump, "NotSaved"), 0);
    std::vector<std::string> names = entries(pictures);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u) << "two pictures beside the earlier one, and no part file";
    EXPECT_EQ(docs.read("pictures/earlier.png"), "an earlier picture");
    for (const std::string& n : names) {
      if (n == "earlier.png") continue;
      EXPECT_TRUE(n.starts_with("pebblelite-") && n.ends_with(".png")) << n;
      EXPECT_NE(plat::loadImageDefensively(pictures + "/" + n).valueOr(nullptr), nullptr) << n << " is a whole picture";
    }
  }
}

}  // namespace
}  // namespace app
