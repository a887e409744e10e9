// The package's copyright file as a machine reads it (Debian's copyright format 1.0): which
// licence covers each installed file, every licence named there with its text, and the same
// licences in the metainfo, so that the licence of the project is said once and agrees everywhere.

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/atomic_file.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = PEBBLE_SOURCE_DIR;
const fs::path kPackaging = fs::path(PEBBLE_BUILD_DIR) / "packaging";

// A failed read comes back as empty text, with no error of its own: the checks on what the text
// holds are what fail then. The limit is 1 << 22, or 4194304 bytes.
std::string read(const fs::path& p) { return plat::readFile(p.string(), 1 << 22).valueOr(""); }

// One paragraph: its fields by name, each value with its continuation lines as written.
using Paragraph = std::map<std::string, std::string>;

// The paragraphs stand in file order, which covering() relies on, and an empty one is not stored.
struct Parsed {
  std::vector<Paragraph> paragraphs;
  // Each entry starts with its line number, counted from 1. Parsing goes on after a problem, so
  // one run lists them together.
  std::vector<std::string> problems;
};

// Goes line by line: an empty line ends a paragraph, a leading space or tab continues the last
// field, and anything else must be "Name: value". The value keeps the space after its colon, which
// firstLine() takes off.
Parsed parse(const std::string& text) {
  Parsed out;
  Paragraph current;
  std::string field;
  std::size_t lineNumber = 0, start = 0;
  // Safe to call twice in a row: several empty lines between paragraphs add nothing. Clearing the
  // field makes a continuation line right after an empty line a problem, where it would otherwise
  // open a paragraph under the old field's name.
  auto finish = [&] {
    if (!current.empty()) out.paragraphs.push_back(current);
    current.clear();
    field.clear();
  };
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // A last line without a newline puts start one past the size, which ends the loop.
    start = end + 1;
    ++lineNumber;
    if (line.empty()) {
      finish();
    } else if (line[0] == ' ' || line[0] == '\t') {
      if (field.empty())
        out.problems.push_back("line " + std::to_string(lineNumber) + ": continues no field");
      else
        current[field] += "\n" + line;
    } else {
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos || colon == 0) {
        out.problems.push_back("line " + std::to_string(lineNumber) + ": neither a field nor a continuation: " + line);
        // The field stays as it was, so continuation lines after a bad line still go to the field
        // before it.
        continue;
      }
      field = line.substr(0, colon);
      // A repeated field is reported and its later value replaces the earlier one.
      if (current.count(field)) out.problems.push_back("line " + std::to_string(lineNumber) + ": " + field + " twice");
      current[field] = line.substr(colon + 1);
    }
  }
  // The last paragraph usually has no empty line after it, so it is stored here.
  finish();
  return out;
}

// For " GPL-3.0-or-later\n text" this gives "GPL-3.0-or-later". It is empty when the value starts
// on the next line.
std::string firstLine(const std::string& value) {
  const std::string line = value.substr(0, value.find('\n'));
  const std::size_t begin = line.find_first_not_of(' ');
  return begin == std::string::npos ? "" : line.substr(begin);
}

// A field's continuation lines as plain text: one leading space off, " ." an empty line.
std::string body(const std::string& value) {
  std::string text;
  std::size_t start = value.find('\n');
  while (start != std::string::npos) {
    const std::size_t end = value.find('\n', start + 1);
    // Skips the newline and the one character that parse() saw at the start of a continuation
    // line, so start + 2 stays within the value. " X\n a\n .\n b" becomes "a\n\nb\n".
    std::string line = value.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
    text += (line == "." ? "" : line) + "\n";
    start = end;
  }
  return text;
}

// Newlines split too, so a Files field spread over several lines gives all its patterns.
std::vector<std::string> words(const std::string& value) {
  std::vector<std::string> out;
  std::istringstream in(value);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The licence names of a licence expression, without its operators.
std::set<std::string> licencesOf(const std::string& expression) {
  std::set<std::string> names;
  for (const std::string& w : words(expression))
    if (w != "and" && w != "or" && w != "AND" && w != "OR" && w != "with" && w != "WITH") names.insert(w);
  return names;
}

class CopyrightFile : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. The tests share the result and only read it.
  static void SetUpTestSuite() { parsed_ = parse(read(kPackaging / "copyright")); }

  static std::vector<Paragraph> filesParagraphs() {
    std::vector<Paragraph> files;
    for (const Paragraph& p : parsed_.paragraphs)
      if (p.count("Files")) files.push_back(p);
    return files;
  }
  // The last Files paragraph with a pattern that matches the path ('*' crosses folders).
  static std::optional<Paragraph> covering(const std::string& path) {
    // Each later match overwrites the one before, so a narrow pattern has to stand below the wide
    // one it makes an exception to.
    std::optional<Paragraph> found;
    for (const Paragraph& p : filesParagraphs())
      for (const std::string& pattern : words(p.at("Files")))
        if (fnmatch(pattern.c_str(), path.c_str(), 0) == 0) found = p;
    return found;
  }
  // The standalone licence paragraphs' texts, by name.
  static std::map<std::string, std::string> licenceTexts() {
    // The header is told by its Format field and left out. Of two paragraphs with the same name
    // the later text is kept.
    std::map<std::string, std::string> texts;
    for (const Paragraph& p : parsed_.paragraphs)
      if (!p.count("Files") && p.count("License") && !p.count("Format"))
        texts[firstLine(p.at("License"))] = body(p.at("License"));
    return texts;
  }

  static inline Parsed parsed_;
};

TEST_F(CopyrightFile, IsMachineReadable) {
  // Has to stop the test here, since front() below needs a paragraph.
  ASSERT_FALSE(parsed_.paragraphs.empty()) << "no copyright file in " << kPackaging;
  // Compared with an empty list, not just tested for emptiness, so that a failure prints the
  // problems.
  EXPECT_EQ(parsed_.problems, std::vector<std::string>{});
  const Paragraph& header = parsed_.paragraphs.front();
  ASSERT_TRUE(header.count("Format"));
  EXPECT_EQ(firstLine(header.at("Format")), "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
  EXPECT_EQ(firstLine(header.at("Upstream-Name")), "pebblelite");

  const std::map<std::string, std::string> texts = licenceTexts();
  ASSERT_FALSE(filesParagraphs().empty());
  for (const Paragraph& p : filesParagraphs()) {
    SCOPED_TRACE(firstLine(p.at("Files")));
    EXPECT_TRUE(p.count("Copyright"));
    ASSERT_TRUE(p.count("License"));
    // A licence's text may stand in the Files paragraph itself or in a paragraph of its own; the
    // latter must be longer than 100 bytes, so a bare stub does not count.
    const bool ownText = !body(p.at("License")).empty();
    for (const std::string& name : licencesOf(firstLine(p.at("License")))) {
      const auto text = texts.find(name);
      EXPECT_TRUE(ownText || (text != texts.end() && text->second.size() > 100)) << name << " has no text";
    }
  }
}

TEST_F(CopyrightFile, SaysWhichLicenceCoversEachInstalledFile) {
  struct Case {
    const char* path;
    const char* licence;
    std::vector<const char*> comment;  // what the paragraph's comment must name
  };
  const Case cases[] = {
      {"usr/bin/pebblelite", "GPL-3.0-or-later", {}},
      {"usr/libexec/pebblelite/video-server.sh", "GPL-3.0-or-later", {}},
      {"usr/share/man/man6/pebblelite.6", "GPL-3.0-or-later", {}},
      {"usr/share/pebblelite/image/menu/bg.png", "CC-BY-SA-4.0", {}},
      {"usr/share/pebblelite/videos/Books/Assets/Pebbleby/1.m4v", "CC-BY-SA-4.0", {}},
      {"usr/share/pebblelite/audio/main.mp3", "CC-BY-SA-4.0", {}},
      {"usr/share/icons/hicolor/48x48/apps/" PEBBLE_APP_ID ".png", "CC-BY-SA-4.0", {}},
      {"content-src/story/story.txt", "CC-BY-SA-4.0", {}},
      // The narration carries its voice's notices: the voice's licences ask that they be kept.
      {"usr/share/pebblelite/audio/page1.mp3",
       "CC-BY-SA-4.0",
       {"cmu_us_slt_arctic_hts", "Carnegie Mellon University", "Nagoya Institute of Technology",
        "Tokyo Institute of Technology", "Alan W Black", "Kevin Lenzo"}},
      {"usr/share/pebblelite/fonts/PebbleType.ttf", "OFL-1.1", {"Andika"}},
      {"usr/share/metainfo/" PEBBLE_APP_ID ".metainfo.xml", "CC0-1.0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<Paragraph> p = covering(c.path);
    ASSERT_TRUE(p) << "no Files paragraph covers it";
    EXPECT_EQ(firstLine(p->at("License")), c.licence);
    const std::string comment = p->count("Comment") ? p->at("Comment") : "";
    // Joins folded lines, so that "Carnegie Mellon\n University" is still found as one name.
    std::string unfolded = std::regex_replace(comment, std::regex("\n ?"), " ");
    for (const char* name : c.comment) EXPECT_NE(unfolded.find(name), std::string::npos) << name;
  }
  const std::optional<Paragraph> font = covering("usr/share/pebblelite/fonts/PebbleType.ttf");
  ASSERT_TRUE(font);
  EXPECT_NE(font->at("Copyright").find("SIL International"), std::string::npos);
}

// The texts the tree and the package carry are the licences whole.
TEST_F(CopyrightFile, CarriesTheWholeTextsOfTheTreesLicences) {
  const std::map<std::string, std::string> texts = licenceTexts();
  ASSERT_TRUE(texts.count("CC-BY-SA-4.0"));
  const std::string content = read(kSource / "LICENSE-CONTENT");
  // An exact comparison: body() ends each line with a newline and turns " ." into an empty line,
  // so the file must end with a newline as well.
  EXPECT_EQ(texts.at("CC-BY-SA-4.0"), content);
  // Two equal texts could both be cut short, so the opening, a late section and the closing notice
  // are looked for too.
  EXPECT_EQ(content.rfind("Attribution-ShareAlike 4.0 International\n", 0), 0u);
  EXPECT_NE(content.find("Section 8 -- Interpretation."), std::string::npos);
  EXPECT_NE(content.find("Creative Commons may be contacted at creativecommons.org."), std::string::npos);

  const std::string gpl = read(kSource / "LICENSE");
  EXPECT_NE(gpl.find("GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007"), std::string::npos);
  EXPECT_NE(gpl.find("END OF TERMS AND CONDITIONS"), std::string::npos);
  ASSERT_TRUE(texts.count("GPL-3.0-or-later"));
  EXPECT_NE(
      texts.at("GPL-3.0-or-later").find("either version 3 of the\nLicense, or (at your option) any later version"),
      std::string::npos);
  ASSERT_TRUE(texts.count("OFL-1.1"));
  EXPECT_NE(texts.at("OFL-1.1").find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
}

// The metainfo names the same licences: the project's are those of the files it installs, and
// the metadata's is the one of the metainfo's own paragraph.
TEST_F(CopyrightFile, AgreesWithTheMetainfo) {
  const std::string metainfo = read(kPackaging / (std::string(PEBBLE_APP_ID) + ".metainfo.xml"));
  // The matches point into the metainfo string, which has to outlive them.
  std::smatch project, metadata;
  ASSERT_TRUE(std::regex_search(metainfo, project, std::regex("<project_license>([^<]*)</project_license>")));
  ASSERT_TRUE(std::regex_search(metainfo, metadata, std::regex("<metadata_license>([^<]*)</metadata_license>")));

  const std::optional<Paragraph> own = covering("usr/share/metainfo/" PEBBLE_APP_ID ".metainfo.xml");
  ASSERT_TRUE(own);
  EXPECT_EQ(firstLine(own->at("License")), metadata[1].str());
  std::set<std::string> installed;
  // Gathers the licences of the other Files paragraphs. The metainfo's own is told by the first
  // line of its Files field and skipped, as its licence belongs to the metadata.
  for (const Paragraph& p : filesParagraphs())
    if (firstLine(p.at("Files")) != firstLine(own->at("Files")))
      for (const std::string& name : licencesOf(firstLine(p.at("License")))) installed.insert(name);
  // Compared as sets, so order and operators do not matter, but a licence missing from either side
  // fails.
  EXPECT_EQ(licencesOf(project[1].str()), installed);
}

}  // namespace
