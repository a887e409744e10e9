// The screens' own rows, which the menu, the scene manager and the tours read instead of lists.

#include "app/shell/scene_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/shell/screen.h"
#include "tests/app/shell/app_harness.h"

namespace app {
namespace {

using testing::AppHarness;
using testing::TempFolder;

TEST(ScreenRows, NoTwoRowsClaimOneSceneOrOneMenuEntry) {
  std::map<std::string, int> scenes, entries;
  for (const ScreenRow* row : screenRows()) {
    ++scenes[row->scene];
    if (row->menuEntry) ++entries[row->menuEntry];
  }
  for (const auto& [scene, rows] : scenes) EXPECT_EQ(rows, 1) << scene << " is registered by " << rows << " rows";
  for (const auto& [entry, rows] : entries)
    EXPECT_EQ(rows, 1) << "the menu's " << entry << " is claimed by " << rows << " rows";
}

// Its keys and its folders are looked up by the name the screen gives itself, so the two must agree.
TEST(ScreenRows, EveryRowOpensAScreenOfItsOwnName) {
  TempFolder docs("screen-rows");
  AppHarness app(docs.str(), {"iPhone1,1", 480, 320});
  app.start();
  for (const ScreenRow* row : screenRows()) {
    SCOPED_TRACE(row->scene);
    if (row->scene != std::string(kMenuScene)) app.rt->scenes().gotoScene(row->scene, plat::Effect::SlideLeft);
    app.settle();
    ASSERT_EQ(app.scene(), row->scene) << "the screen did not open";
    const auto* screen = dynamic_cast<const Screen*>(app.rt->scenes().current());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->sceneName(), row->scene) << "the screen calls itself by another row's name";
    app.rt->scenes().gotoScene(kMenuScene, plat::Effect::SlideRight);
    app.settle();
  }
}

// The browser build fetches these before the screen is made: a name that is not in the content
// would be waited for in vain.
TEST(ScreenRows, EveryFolderARowNamesIsInTheContent) {
  namespace fs = std::filesystem;
  const fs::path content = PEBBLE_TEST_CONTENT_DIR;
  for (const ScreenRow* row : screenRows())
    for (std::string_view folder : row->folders) {
      const fs::path at = content / folder;
      EXPECT_TRUE(fs::is_directory(at) || fs::exists(at.string() + ".mp3"))
          << row->scene << " shows " << folder << ", which the content does not hold";
    }
}

}  // namespace
}  // namespace app
