#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/system/device.h"
#include "platform/system/system.h"
#include "support/headless_runtime.h"

namespace plat {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Folders, ResolveMapsContentPathsIntoTheContentFolder) {
  Folders f;
  f.content = "/opt/content";
  EXPECT_EQ(f.resolve("content/image/menu/bg.png"), "/opt/content/image/menu/bg.png");
  EXPECT_EQ(f.resolve("/tmp/page1.aif"), "/tmp/page1.aif");
  EXPECT_EQ(f.resolve("fonts/PebbleType.ttf"), "/opt/content/fonts/PebbleType.ttf");
}

TEST(Folders, DefaultsFollowTheXdgVariables) {
  testsupport::TempFolder home;
  ScopedEnv env;
  env.set("HOME", home.path().c_str());
  env.set("XDG_DATA_HOME", nullptr);
  env.set("XDG_CONFIG_HOME", nullptr);
  env.set("TMPDIR", "/var/tmp");
  Folders plain = defaultFolders("/c");
  EXPECT_EQ(plain.content, "/c");
  EXPECT_EQ(plain.documents, home.path() + "/.local/share/pebblelite");
  EXPECT_EQ(plain.temp, "/var/tmp/pebblelite-" + std::to_string(getuid()));
  EXPECT_EQ(plain.pictures, home.path() + "/Pictures/pebblelite");

  std::filesystem::create_directories(home.file(".config"));
  std::ofstream(home.file(".config/user-dirs.dirs")) << "# written by xdg-user-dirs-update\n"
                                                         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  env.set("XDG_DATA_HOME", "/data");
  Folders xdg = defaultFolders("/c");
  EXPECT_EQ(xdg.documents, "/data/pebblelite");
  EXPECT_EQ(xdg.pictures, home.path() + "/Bilder/pebblelite");
}

TEST(Folders, EnsureFolderMakesParentsAndDeleteFileRemoves) {
  testsupport::TempFolder dir;
  std::string deep = dir.file("a/b/c");
  EXPECT_TRUE(ensureFolder(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_TRUE(ensureFolder(deep));  // already there
  std::ofstream(dir.file("a/file")) << "x";
  EXPECT_FALSE(ensureFolder(dir.file("a/file")));  // a file is not a folder
  EXPECT_TRUE(deleteFile(dir.file("a/file")));
  EXPECT_FALSE(deleteFile(dir.file("a/file")));
}

TEST(Folders, PrivateFolderRefusesALinkPlantedInItsPlace) {
  testsupport::TempFolder dir;
  std::string mine = dir.file("pebblelite-me");
  EXPECT_TRUE(ensurePrivateFolder(mine));
  struct stat st {};
  ASSERT_EQ(stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::string planted = dir.file("pebblelite-planted");
  std::filesystem::create_directory(dir.file("elsewhere"));
  std::filesystem::create_directory_symlink(dir.file("elsewhere"), planted);
  EXPECT_FALSE(ensurePrivateFolder(planted));
}

TEST(DeviceInfo, DesktopReportsLinuxAndTheGivenScreen) {
  DeviceInfo d = detectDesktopDevice(1280, 800);
  EXPECT_FALSE(d.model.empty());
  EXPECT_EQ(d.platformName, "Linux");
  EXPECT_FALSE(d.platformVersion.empty());
  EXPECT_EQ(d.screenWidth, 1280);
  EXPECT_EQ(d.screenHeight, 800);
}

}  // namespace
}  // namespace plat
