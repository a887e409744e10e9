/*
 * Exercises how folders are found, made and guarded, against real files in temporary folders.
 * Paths are first worked out from the environment; ensureFolder then makes ordinary folders, while
 * PrivateFolder accepts only a real folder of the user's own with mode 0700 and afterwards creates
 * and removes files inside it. FolderLock lets one holder at a time claim a folder. Failures are
 * compared by their reason text or system error number.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/system/device.h"
#include "platform/system/folder_lock.h"
#include "platform/system/private_folder.h"
#include "platform/system/system.h"
#include "support/headless_runtime.h"
#include "tests/support/scoped_env.h"

namespace plat {
namespace {

// A file that cannot be opened reads as an empty string, so a comparison with known text fails
// rather than crashes.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A leading content/ stands for the content folder itself and is not repeated, an absolute path is
// left alone, and another relative path is put below the content folder.
TEST(Folders, ResolveMapsContentPathsIntoTheContentFolder) {
  Folders f;
  f.content = "/opt/content";
  EXPECT_EQ(f.resolve("content/image/menu/bg.png"), "/opt/content/image/menu/bg.png");
  EXPECT_EQ(f.resolve("/tmp/page1.aif"), "/tmp/page1.aif");
  EXPECT_EQ(f.resolve("fonts/PebbleType.ttf"), "/opt/content/fonts/PebbleType.ttf");
}

TEST(Folders, DefaultsFollowTheXdgVariables) {
  testsupport::TempFolder home;
  testsupport::ScopedEnv env;
  // HOME points to an empty folder, so the settings of whoever runs the tests cannot change the
  // result.
  env.set("HOME", home.path().c_str());
  env.set("XDG_DATA_HOME", nullptr);
  env.set("XDG_CONFIG_HOME", nullptr);
  env.set("TMPDIR", "/var/tmp");
  env.set("XDG_RUNTIME_DIR", nullptr);
  Folders plain = defaultFolders("/c");
  EXPECT_EQ(plain.content, "/c");
  EXPECT_EQ(plain.documents, home.path() + "/.local/share/pebblelite");
  // A folder below TMPDIR may be shared by several users, so the user id keeps their paths apart.
  // XDG_RUNTIME_DIR belongs to one user, and the path at the end of this test does without the id.
  EXPECT_EQ(plain.temp, "/var/tmp/pebblelite-" + std::to_string(getuid()));
  EXPECT_EQ(plain.pictures, home.path() + "/Pictures/pebblelite");

  std::filesystem::create_directories(home.file(".config"));
  // With XDG_CONFIG_HOME unset the file is looked up in .config below HOME. Only the pictures line
  // matters, and its $HOME has to be expanded: "$HOME/Bilder" becomes Bilder in the temporary
  // home.
  std::ofstream(home.file(".config/user-dirs.dirs")) << "# written by xdg-user-dirs-update\n"
                                                         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  env.set("XDG_DATA_HOME", "/data");
  Folders xdg = defaultFolders("/c");
  EXPECT_EQ(xdg.documents, "/data/pebblelite");
  EXPECT_EQ(xdg.pictures, home.path() + "/Bilder/pebblelite");
  // TMPDIR is still set here, so this also shows that XDG_RUNTIME_DIR takes precedence over it.
  env.set("XDG_RUNTIME_DIR", "/run/user/1000");
  EXPECT_EQ(defaultFolders("/c").temp, "/run/user/1000/pebblelite");
}

TEST(Folders, EnsureFolderMakesParentsAndDeleteFileRemoves) {
  testsupport::TempFolder dir;
  std::string deep = dir.file("a/b/c");
  EXPECT_TRUE(ensureFolder(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_TRUE(ensureFolder(deep));  // already there
  std::ofstream(dir.file("a/file")) << "x";
  const Result<> notAFolder = ensureFolder(dir.file("a/file/below"));
  ASSERT_FALSE(notAFolder);
  EXPECT_EQ(notAFolder.reason(), dir.file("a/file") + " is not a folder") << "the one in the way is named";
  EXPECT_TRUE(deleteFile(dir.file("a/file")));
  const Result<> gone = deleteFile(dir.file("a/file"));
  ASSERT_FALSE(gone);
  // The system's error number is kept beside the text, so a caller can tell a file that is already
  // gone from other failures.
  EXPECT_EQ(gone.failure().error, ENOENT);
}

// Whatever someone else may have put in the private folder's place, nothing is written there.
TEST(PrivateFolderTest, OnlyARealFolderOfOurOwnAtMode0700IsTaken) {
  testsupport::TempFolder dir;
  const std::string fresh = dir.file("parents/made/pebblelite");
  Result<PrivateFolder> made = PrivateFolder::prepare(fresh);
  ASSERT_TRUE(made) << made.reason();
  EXPECT_TRUE(made->isOpen());
  struct stat st {};
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  // The mask takes in the set-id and sticky bits too, so the mode has to be 0700 and nothing more.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_TRUE(PrivateFolder::prepare(fresh)) << "taken again on the next start";

  std::filesystem::create_directory(dir.file("elsewhere"));
  std::ofstream(dir.file("a-file")) << "x";
  struct Case {
    const char* name;
    // Puts the unwanted thing at the path it is given, before prepare sees that path.
    std::function<void(const std::string&)> plant;
    const char* reason;
  };
  // The folder cases call chmod after mkdir because the umask can clear bits from mkdir's mode,
  // while chmod sets them exactly. 0710 shows that a single bit for the group is enough to be
  // refused.
  const Case cases[] = {
      {"a link to a folder",
       [&](const std::string& p) { std::filesystem::create_directory_symlink(dir.file("elsewhere"), p); },
       "it is not a folder (or is a link)"},
      {"a dangling link",
       [&](const std::string& p) { std::filesystem::create_directory_symlink(dir.file("nothing"), p); },
       "it is not a folder (or is a link)"},
      {"a file", [&](const std::string& p) { std::ofstream(p) << "x"; }, "it is not a folder (or is a link)"},
      {"a folder at 0755", [](const std::string& p) { mkdir(p.c_str(), 0700), chmod(p.c_str(), 0755); },
       "others may use it (its mode is not 0700)"},
      {"a folder at 0777", [](const std::string& p) { mkdir(p.c_str(), 0700), chmod(p.c_str(), 0777); },
       "others may use it (its mode is not 0700)"},
      {"a folder at 0710", [](const std::string& p) { mkdir(p.c_str(), 0700), chmod(p.c_str(), 0710); },
       "others may use it (its mode is not 0700)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string("planted-") + c.name);
    c.plant(path);
    const Result<PrivateFolder> refused = PrivateFolder::prepare(path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.reason(), c.reason);
    // check has to refuse whatever prepare refuses; it differs in that it does not create a
    // missing folder.
    EXPECT_FALSE(PrivateFolder::check(path));
  }
  EXPECT_FALSE(PrivateFolder::check(dir.file("not-there"))) << "check makes nothing";
  EXPECT_FALSE(std::filesystem::exists(dir.file("not-there")));
  // Someone else's folder, even at 0700 (root can hand a folder to another user to show it).
  if (geteuid() == 0) {
    const std::string theirs = dir.file("theirs");
    ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    // The mode is right here, so the refusal can come only from comparing the owner.
    EXPECT_EQ(PrivateFolder::prepare(theirs).reason(), "it belongs to another user");
  }
}

TEST(PrivateFolderTest, FilesAreMadeAfreshInsideAndNeverThroughALink) {
  testsupport::TempFolder dir;
  Result<PrivateFolder> prepared = PrivateFolder::prepare(dir.file("mine"));
  ASSERT_TRUE(prepared) << prepared.reason();
  const PrivateFolder& folder = *prepared;
  std::ofstream(dir.file("notes.txt")) << "the child's notes";
  // The link has the very name that is about to be created. Opening it in the usual way would
  // follow it and overwrite notes.txt; createFresh has to replace the link with a new file.
  std::filesystem::create_symlink(dir.file("notes.txt"), dir.file("mine/page1.aif"));
  const Result<int> fd = folder.createFresh("page1.aif");
  ASSERT_TRUE(fd) << fd.reason();
  ASSERT_EQ(write(*fd, "FORM", 4), 4);
  // The descriptor from createFresh belongs to the caller, who has to close it.
  close(*fd);
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("mine/page1.aif")));
  EXPECT_EQ(readText(dir.file("notes.txt")), "the child's notes");
  struct stat st {};
  ASSERT_EQ(stat(dir.file("mine/page1.aif").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The folder moved away after the check: files still go where the check was made.
  std::filesystem::rename(dir.file("mine"), dir.file("moved"));
  // A new folder now has the old path. Creating by path would put page2.aif here, but the
  // PrivateFolder keeps hold of the folder it opened, which is now called moved.
  std::filesystem::create_directory(dir.file("mine"));
  const Result<int> again = folder.createFresh("page2.aif");
  ASSERT_TRUE(again) << again.reason();
  close(*again);
  EXPECT_TRUE(std::filesystem::exists(dir.file("moved/page2.aif")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("mine/page2.aif")));
  // A name must be a plain file name: an empty one, the two dot names and anything with a slash
  // are refused, so nothing can be made outside the folder.
  for (const char* name : {"", ".", "..", "../escape.aif", "a/b.aif"}) EXPECT_FALSE(folder.createFresh(name)) << name;
  EXPECT_TRUE(folder.remove("page2.aif"));
  EXPECT_EQ(folder.remove("page2.aif").failure().error, ENOENT);
}

TEST(FolderLockTest, OneHolderAtATimeAndFreeOnceLetGo) {
  testsupport::TempFolder dir;
  {
    // The lock lasts as long as this object. The second take fails at once instead of waiting,
    // even within the same process, and the end of the block frees the folder for the take that
    // follows.
    const Result<FolderLock> first = FolderLock::take(dir.path(), ".lock");
    EXPECT_TRUE(first) << first.reason();
    const Result<FolderLock> second = FolderLock::take(dir.path(), ".lock");
    ASSERT_FALSE(second);
    EXPECT_EQ(second.failure().error, EWOULDBLOCK);
  }
  EXPECT_TRUE(FolderLock::take(dir.path(), ".lock"));
  // The folder must already exist; taking a lock does not create it.
  const Result<FolderLock> nowhere = FolderLock::take(dir.file("missing"), ".lock");
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.reason(), "No such file or directory");
}

TEST(DeviceInfo, DesktopReportsLinuxAndTheGivenScreen) {
  DeviceInfo d = detectDesktopDevice(1280, 800);
  // Model and version depend on the machine running the test, so they are only required not to be
  // empty, while the screen size must come back as given.
  EXPECT_FALSE(d.model.empty());
  EXPECT_EQ(d.platformName, "Linux");
  EXPECT_FALSE(d.platformVersion.empty());
  EXPECT_EQ(d.screenWidth, 1280);
  EXPECT_EQ(d.screenHeight, 800);
}

}  // namespace
}  // namespace plat
