// The build as a packager installs it: `cmake --install` into a staging prefix, the tree then
// moved elsewhere, and everything used from there as a desktop would: the program headless with
// no --content, the menu entry and metainfo through Debian's validators, the icons, the manual
// page, and the installed video server script serving the installed clips.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/shell/options.h"
#include "tables/counts.h"
#include "tests/e2e/child_run.h"
#include "tests/support/headless_runtime.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kAppId = PEBBLE_APP_ID;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

Outcome runTool(const std::vector<std::string>& argv, const std::string& scratch,
        const std::vector<std::pair<std::string, std::string>>& env = {}, std::chrono::seconds limit = 120s) {
  const e2e::ChildResult r =
      e2e::runChild(argv, env, {}, scratch + "/run.out", scratch + "/run.err", limit);
  return {r.exitCode, readFile(scratch + "/run.out"), readFile(scratch + "/run.err")};
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
SurfacePtr loadImage(const fs::path& p) {
  SDL_Surface* loaded = IMG_Load(p.c_str());
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(loaded);
  return SurfacePtr(rgba, SDL_FreeSurface);
}
Uint8 alphaAt(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; }

// One install for the whole suite, into prefix "staged" and then moved to "moved", so nothing can
// depend on the prefix it was installed under.
class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<testsupport::TempFolder>();
    const std::string staged = scratch_->file("staged");
    const Outcome install = runTool({PEBBLE_CMAKE, "--install", PEBBLE_BUILD_DIR, "--prefix", staged}, scratch_->path());
    installError_ = install.code == 0 ? "" : "cmake --install failed:\n" + install.out + install.err;
    if (installError_.empty()) fs::rename(staged, scratch_->file("moved"));
    prefix_ = scratch_->file("moved");
  }
  static void TearDownTestSuite() { scratch_.reset(); }
  void SetUp() override { ASSERT_EQ(installError_, ""); }

  static fs::path at(const std::string& relative) { return fs::path(prefix_) / relative; }
  static std::string scratch() { return scratch_->path(); }

  static inline std::unique_ptr<testsupport::TempFolder> scratch_;
  static inline std::string prefix_, installError_;
};

TEST_F(InstalledTree, TheProgramFindsItsContentBesideItselfAndOpensTheBook) {
  const std::string home = scratch() + "/home";
  fs::create_directories(home);
  std::ofstream(scratch() + "/run.events") << "at 1000 dump " << home << "/menu.json\n"
                                           << "at 1100 tap 261.1 105.6\n"  // the book icon
                                           << "at 4000 dump " << home << "/book.json\n"
                                           << "at 4100 exit\n";
  const Outcome r = runTool({at("bin/pebblelite").string(), "--headless", "--documents", home, "--temp", home + "/temp",
                     "--pictures", home + "/pictures", "--video-server", "http://127.0.0.1:9/", "--events",
                     scratch() + "/run.events"},
                    scratch(), {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("missing image"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("font"), std::string::npos) << r.err;
  for (const auto& [file, scene] : {std::pair{"menu.json", "content.page.menu"}, {"book.json", "content.page.book"}}) {
    const auto dump = nlohmann::json::parse(readFile(home + "/" + file), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << file << "\n" << r.err;
    EXPECT_EQ(dump.value("scene", ""), scene);
  }
  EXPECT_TRUE(fs::exists(home + "/pebblelite.json")) << "the exit saved the settings";
}

TEST_F(InstalledTree, MenuEntryAndMetainfoPassDebiansValidators) {
  const fs::path desktop = at("share/applications/" + kAppId + ".desktop");
  const fs::path metainfo = at("share/metainfo/" + kAppId + ".metainfo.xml");
  const Outcome entry = runTool({"/usr/bin/desktop-file-validate", desktop.string()}, scratch());
  EXPECT_EQ(entry.code, 0) << entry.out << entry.err;
  EXPECT_EQ(entry.out.find("error"), std::string::npos) << entry.out;
  // --no-net: the homepage and screenshot addresses are published elsewhere, not checked from here.
  const Outcome meta = runTool({"/usr/bin/appstreamcli", "validate", "--no-net", "--explain", metainfo.string()}, scratch());
  EXPECT_EQ(meta.code, 0) << meta.out << meta.err;

  const std::string d = readFile(desktop), m = readFile(metainfo);
  for (const char* line : {"Categories=Education;Game;", "Icon=" PEBBLE_APP_ID "\n", "Keywords=kids;children;"})
    EXPECT_NE(d.find(line), std::string::npos) << line;
  EXPECT_NE(m.find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"), std::string::npos);
  EXPECT_NE(m.find("<content_rating type=\"oars-1.1\">"), std::string::npos);
  // The description counts the content as its tables do.
  for (const std::string& counted :
       {std::string(tables::kPageCountInWords) + " illustrated pages",
        std::string(tables::kStickerCountInWords) + " stickers",
        std::string(tables::kPuzzleCountInWords) + " pictures of " + tables::kPieceCountInWords + " pieces each",
        std::string(tables::kPictureCountInWords) + " line drawings"})
    EXPECT_NE(m.find(counted), std::string::npos) << counted;
  // The newest release named is the program's own version, so a new version cannot ship without its entry.
  const std::regex release("<release version=\"([^\"]+)\"");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(m, first, release));
  EXPECT_EQ(first[1], PEBBLE_VERSION);
}

TEST_F(InstalledTree, IconsAtEverySizeAreTheSameRoundedTile) {
  for (int size : {48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    SurfacePtr icon = loadImage(at("share/icons/hicolor/" + name + "/apps/" + kAppId + ".png"));
    ASSERT_TRUE(icon) << IMG_GetError();
    EXPECT_EQ(icon->w, size);
    EXPECT_EQ(icon->h, size);
    EXPECT_EQ(alphaAt(icon.get(), 0, 0), 0) << "the corners are cut round";
    EXPECT_EQ(alphaAt(icon.get(), size / 2, size / 2), 255);
    EXPECT_EQ(alphaAt(icon.get(), size / 2, size - 1 - size / 16), 255);
  }
  const fs::path svg = at("share/icons/hicolor/scalable/apps/" + kAppId + ".svg");
  const std::string text = readFile(svg);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  SurfacePtr drawn = loadImage(svg);
  ASSERT_TRUE(drawn) << IMG_GetError();
  EXPECT_EQ(alphaAt(drawn.get(), drawn->w / 2, drawn->h / 2), 255);
}

// The manual page and --help come from one table: every option and exit status, with its text, is in both.
TEST_F(InstalledTree, ManualPageHasEveryOptionAndExitStatusOfHelp) {
  const fs::path page = at("share/man/man6/pebblelite.6");
  // Wide lines, so that no text is broken across two; -ww reports every problem roff sees.
  const Outcome text = runTool({"/bin/sh", "-c", "groff -man -Tutf8 -ww -P-cbou -rLL=400n '" + page.string() + "'"}, scratch());
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_EQ(text.err, "") << "roff warnings";
  const std::string help = app::usage();
  for (const app::OptionDoc& d : app::optionDocs()) {
    SCOPED_TRACE(std::string(d.name));
    const std::string head = std::string(d.name) + (d.value.empty() ? "" : " " + std::string(d.value));
    EXPECT_NE(text.out.find(head), std::string::npos);
    EXPECT_NE(text.out.find(std::string(d.help)), std::string::npos);
    EXPECT_NE(help.find(std::string(d.help)), std::string::npos);
  }
  for (const app::ExitStatusDoc& d : app::exitStatusDocs()) {
    SCOPED_TRACE(static_cast<int>(d.status));
    EXPECT_NE(text.out.find(std::string(d.meaning)), std::string::npos);
    EXPECT_NE(help.find(std::string(d.meaning)), std::string::npos);
  }
  EXPECT_NE(text.out.find("pebblelite " PEBBLE_VERSION), std::string::npos);
  EXPECT_NE(text.out.find("A story book of " + std::string(tables::kPageCountInWords) + " illustrated pages"),
            std::string::npos);
}

TEST_F(InstalledTree, TheFontsLicenceTravelsWithTheProgram) {
  const std::string copyright = readFile(at("share/doc/pebblelite/copyright"));
  EXPECT_NE(copyright.find("Andika"), std::string::npos);
  EXPECT_NE(copyright.find("Open Font License"), std::string::npos);
  EXPECT_TRUE(fs::exists(at("share/pebblelite/fonts/PebbleType-LICENSE.txt")));
}

// The menu entry's way of starting: the installed script serves the installed clips to the app.
TEST_F(InstalledTree, TheInstalledScriptServesTheInstalledClips) {
  const fs::path clip = at("share/pebblelite/videos/Books/Assets/Pebbleby/1.m4v");
  ASSERT_TRUE(fs::exists(clip));
  // A stand-in app that fetches the first page's clip from the server it was given, as the player would.
  const std::string fetched = scratch() + "/fetched";
  const std::string app = scratch() + "/app.sh";
  std::ofstream(app) << "#!/bin/bash\n"
                        "for a; do url=$a; done\n"
                        "hostport=${url#http://}; hostport=${hostport%/}\n"
                        "exec 3<>/dev/tcp/127.0.0.1/${hostport#*:} || exit 3\n"
                        "printf 'GET /Books/Assets/Pebbleby/1.m4v HTTP/1.0\\r\\n\\r\\n' >&3\n"
                        "cat <&3 > '" << fetched << "'\n";
  fs::permissions(app, fs::perms::owner_all);
  const Outcome r = runTool({at("libexec/pebblelite/video-server.sh").string(), at("share/pebblelite").string(), app},
                    scratch(),
                    {{"XDG_CONFIG_HOME", scratch() + "/config"},
                     {"PEBBLE_VIDEO_PORT", std::to_string(30000 + getpid() % 20000)}},
                    60s);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string response = readFile(fetched), body = readFile(clip);
  EXPECT_EQ(response.substr(0, 12), "HTTP/1.0 200") << response.substr(0, 200) << r.err;
  ASSERT_GE(response.size(), body.size());
  EXPECT_TRUE(response.substr(response.size() - body.size()) == body) << "the clip's bytes, whole";
}

// The screenshots the metainfo names are the app's own, one screen each.
TEST(Screenshots, EveryScreenshotTheMetainfoNamesWasTakenAndShowsItsOwnScreen) {
  const std::string metainfo = readFile(std::string(PEBBLE_BUILD_DIR) + "/packaging/" + kAppId + ".metainfo.xml");
  const std::regex image(R"re(<image type="source" width="(\d+)" height="(\d+)">[^<]*/([a-z]+\.png)</image>)re");
  std::vector<SurfacePtr> shots;
  for (std::sregex_iterator it(metainfo.begin(), metainfo.end(), image), end; it != end; ++it) {
    SCOPED_TRACE((*it)[3].str());
    SurfacePtr shot = loadImage(std::string(PEBBLE_BUILD_DIR) + "/packaging/screenshots/" + (*it)[3].str());
    ASSERT_TRUE(shot) << IMG_GetError();
    EXPECT_EQ(shot->w, std::stoi((*it)[1]));
    EXPECT_EQ(shot->h, std::stoi((*it)[2]));
    shots.push_back(std::move(shot));
  }
  ASSERT_GE(shots.size(), 3u);
  // Each pair differs in most of its pixels: the taps reached another screen every time.
  for (std::size_t a = 0; a < shots.size(); ++a)
    for (std::size_t b = a + 1; b < shots.size(); ++b) {
      const SDL_Surface *x = shots[a].get(), *y = shots[b].get();
      if (x->w != y->w || x->h != y->h) continue;
      long differing = 0;
      for (int row = 0; row < x->h; ++row)
        for (int col = 0; col < x->w * 4; ++col)
          if (static_cast<Uint8*>(x->pixels)[row * x->pitch + col] != static_cast<Uint8*>(y->pixels)[row * y->pitch + col]) {
            ++differing;
            col += 3 - col % 4;
          }
      EXPECT_GT(differing, static_cast<long>(x->w) * x->h / 3) << "screenshots " << a << " and " << b;
    }
}

}  // namespace
