// The contributors' guide names files by their paths from the top of the tree, and each one must
// be there: a file moved or renamed without the guide following it fails here, by name.
//
// What the guide's backticked spans and fenced blocks hold, split at whitespace, is a path of
// the tree when it is
//  - a name with a slash whose first folder stands at the top of the tree (`app/shell/screen.h`,
//    `bash scripts/bench.sh`), or whose last part ends like a source or document of the tree, so
//    that a misspelt first folder is caught too; names of the content folder, the installed tree
//    or a build tree (`content/image/menu/bg.png`, `share/man/`, `build-package/`) are not;
//  - a name without a slash shaped like a file at the top of the tree: such an ending, a leading
//    dot or all capitals (`README.md`, `.clang-format`, `LICENSE`);
//  - a made-up name (`app/<name>/`, `scripts/*.sh`): its folders before the first placeholder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/atomic_file.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = PEBBLE_SOURCE_DIR;

// Inline code spans and the lines of fenced blocks, in order.
std::vector<std::string> codeOf(std::string_view markdown) {
  std::vector<std::string> code;
  bool fenced = false;
  std::size_t start = 0;
  while (start < markdown.size()) {
    std::size_t end = markdown.find('\n', start);
    if (end == std::string_view::npos) end = markdown.size();
    std::string_view line = markdown.substr(start, end - start);
    start = end + 1;
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent != std::string_view::npos && line.substr(indent).starts_with("```")) {
      fenced = !fenced;
      continue;
    }
    if (fenced) {
      code.emplace_back(line);
      continue;
    }
    for (std::size_t open = line.find('`'); open != std::string_view::npos;) {
      const std::size_t close = line.find('`', open + 1);
      if (close == std::string_view::npos) break;
      code.emplace_back(line.substr(open + 1, close - open - 1));
      open = line.find('`', close + 1);
    }
  }
  return code;
}

bool endsLikeATreeFile(std::string_view name) {
  for (std::string_view ending : {".md", ".txt", ".cpp", ".h", ".c", ".sh", ".cmake", ".in"})
    if (name.size() > ending.size() && name.ends_with(ending)) return true;
  return false;
}

bool allCapitals(std::string_view name) {
  return !name.empty() && std::isupper(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isupper(c) || c == '-'; });
}

bool isBuildTree(std::string_view folder) { return folder.starts_with("build"); }

// The tree's paths that code names; topFolders are the folders at the top of the tree.
std::vector<std::string> treePaths(const std::vector<std::string>& code, const std::set<std::string>& topFolders) {
  std::vector<std::string> paths;
  for (const std::string& text : code) {
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t begin = text.find_first_not_of(" \t", at);
      if (begin == std::string::npos) break;
      std::size_t end = text.find_first_of(" \t", begin);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(begin, end - begin);
      at = end;
      // Punctuation around a name in prose or a command line.
      word.erase(0, std::min(word.size(), word.find_first_not_of("(\"'")));
      while (!word.empty() && std::string_view("),;:\"'").find(word.back()) != std::string_view::npos) word.pop_back();
      const std::size_t placeholder = word.find_first_of("<*{[");
      if (placeholder != std::string::npos) {
        const std::size_t slash = word.rfind('/', placeholder);
        if (slash == std::string::npos) continue;
        word.resize(slash + 1);
      }
      const std::size_t slash = word.find('/');
      bool named;
      if (slash == std::string::npos)
        named = endsLikeATreeFile(word) || (word.size() > 1 && word[0] == '.' && std::isalpha(word[1])) ||
                allCapitals(word);
      else {
        const std::string first = word.substr(0, slash);
        named = !first.empty() && !isBuildTree(first) && (topFolders.count(first) > 0 || endsLikeATreeFile(word));
      }
      if (named) paths.push_back(word);
    }
  }
  return paths;
}

std::set<std::string> foldersAtTheTop() {
  std::set<std::string> folders;
  for (const fs::directory_entry& e : fs::directory_iterator(kSource))
    if (e.is_directory()) folders.insert(e.path().filename().string());
  return folders;
}

TEST(ContributingGuide, EveryPathItNamesIsInTheTree) {
  const plat::Result<std::string> guide = plat::readFile((kSource / "CONTRIBUTING.md").string(), 1 << 20);
  ASSERT_TRUE(guide) << "CONTRIBUTING.md cannot be read from the top of the tree: " << guide.reason();
  const std::vector<std::string> paths = treePaths(codeOf(*guide), foldersAtTheTop());
  ASSERT_FALSE(paths.empty()) << "no path found in the guide: the reading below is broken";
  for (const std::string& path : paths)
    EXPECT_TRUE(fs::exists(kSource / path))
        << "CONTRIBUTING.md names `" << path << "`, which is not in the source tree";
}

TEST(ContributingGuide, TellsTheTreesPathsFromOtherNames) {
  const std::set<std::string> top = {"app", "scripts", "tests", "content-src", "build-test"};
  struct Case {
    const char* markdown;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"the base, `app/shell/screen.h`, opens with", {"app/shell/screen.h"}},
      {"run `bash scripts/bench.sh`, then `sudo bash scripts/deb-check.sh`.",
       {"scripts/bench.sh", "scripts/deb-check.sh"}},
      {"`README.md`, `.clang-format` and `LICENSE-CONTENT`", {"README.md", ".clang-format", "LICENSE-CONTENT"}},
      {"a misspelt folder: `platfrom/runtime/runtime.cpp`", {"platfrom/runtime/runtime.cpp"}},
      {"made up: `app/<name>/<name>_ui.h`, `tests/app/<name>/`, `<name>_scene.cpp`", {"app/", "tests/app/"}},
      {"`loadSound(\"content/audio/<name>.mp3\")` and (`content-src/art/manifest.txt`)",
       {"content-src/art/manifest.txt"}},
      // Content, installed and build paths, names in code, options and scene names.
      {"`content/image/booth/img1.png`, `share/doc/pebblelite/copyright`, `build-package/pebblelite_*.deb`, "
       "`build-test/tests/x_test.cpp`, `Screen::whileVisiting`, `kStickerCount`, `Keys::Consumed`, `-R`, "
       "`Suite.Case`, `\"content.page.menu\"`, `.`, `pebblelite.json`",
       {}},
      {"```\nctest --test-dir build-test -R Name\n  bash scripts/package.sh\n```\nand `scripts/run.sh`",
       {"scripts/package.sh", "scripts/run.sh"}},
      {"an unclosed `app/shell/screen.h", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markdown);
    EXPECT_EQ(treePaths(codeOf(c.markdown), top), c.paths);
  }
}

}  // namespace
