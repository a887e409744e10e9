#pragma once
// One row per screen, registered by the screen's own module; the menu, the scene manager and the
// tours read the rows and keep no list of screens of their own:
//
//   // in app/book/book_scene.cpp
//   namespace {
//   constexpr std::string_view kFolders[] = {"image/book", "image/bookmenu", ...};
//   const app::SceneRegistrar<BookScene> registrar({.scene = kBookScene,
//                                                   .keys = app::Keys::Consumed,
//                                                   .folders = kFolders,
//                                                   .menuEntry = "book_icon",
//                                                   .beforeMenuOpens = &app::Music::pauseMusic});
//   }
//
// Adding a screen reached from the menu: its folder under app/ (layout, scene, the registrar with
// its row), its picture on the menu (a field of menu_ui.h placed in menu_ui.cpp under the name its
// row gives as menuEntry), and its images in content-src/art/manifest.txt with their painters
// (then scripts/image_hashes.sh). The menu's tests and the tours fail on a menu picture that no
// row claims, on a row whose entry the menu does not draw and on a screen that does not open; the
// soak opens every row's screen first.
//
// At start-up registerScenes hands every row's scene to the scene manager, each screen it makes
// attached to the run's shell. A name that no module registered is refused by Screen::goTo
// (logged, the screen stays).

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/screen.h"
#include "platform/scene/scene_manager.h"

namespace app {

class Music;
struct Shell;

using SceneFactory = std::function<std::unique_ptr<Screen>()>;

// PlatformDefault: the screen takes no key (the back key then asks before the app ends, see
// leave_question.h); Consumed: every key is taken and does nothing while the screen is entered.
enum class Keys { PlatformDefault, Consumed };

struct ScreenRow {
  const char* scene = nullptr;
  Keys keys = Keys::PlatformDefault;
  // What it shows of the content, which the browser build fetches before the scene is made
  // (the menu's pictures, which the common controls show, are always there).
  std::span<const std::string_view> folders;
  // The field of the menu's layout whose tap leads here; nullptr for a screen reached from another.
  const char* menuEntry = nullptr;
  // What the menu does to the tune before it leads here, if anything.
  void (Music::*beforeMenuOpens)() = nullptr;
};

// Adds a screen (the row is copied; its names and folders must last the run).
bool registerScreen(const ScreenRow& row, SceneFactory factory);
// Registers every row's scene with the manager, for the run of shell.
void registerScenes(plat::SceneManager& manager, const std::shared_ptr<Shell>& shell);
// Registers one scene with the manager: every screen factory makes is attached to shell before
// the manager creates it, and the browser build fetches the folders of the name's row first, if
// a module registered one (tests add screens of their own this way).
void registerScene(plat::SceneManager& manager, const std::shared_ptr<Shell>& shell, const std::string& name,
                   SceneFactory factory);
// Every row registered so far, by scene name.
std::vector<const ScreenRow*> screenRows();
// The row of a scene, or nullptr for a name no module registered.
const ScreenRow* rowOf(std::string_view scene);

// A namespace-scope instance registers T's row at static init; the manager default-constructs a
// fresh T for every visit that builds a view (every visit, since the app purges left screens).
template <class T>
struct SceneRegistrar {
  explicit SceneRegistrar(const ScreenRow& row) {
    registerScreen(row, [] { return std::make_unique<T>(); });
  }
};

}  // namespace app
