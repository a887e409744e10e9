#pragma once
// The command line of pebblelite.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct PixelSize {
  int width = 0, height = 0;
};

struct Options {
  std::string content;  // the generated content folder
  std::optional<std::string> documents, temp, pictures;
  std::optional<std::string> videoServer;
  std::optional<std::string> model, platformName, platformVersion;
  std::optional<PixelSize> screen, window;
  bool fullscreen = false, headless = false;
  std::optional<std::string> events;
  bool followMyVoice = false;
  std::optional<std::pair<std::string, std::string>> align;  // --align PAGE FILE, as given
  bool help = false, version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
};

// Arguments after the program name; "--name value" and "--name=value" both work.
ParsedOptions parseOptions(const std::vector<std::string>& args, const std::string& defaultContent);
// "WxH" with both sides from 1 to 16384 pixels.
std::optional<PixelSize> parsePixelSize(const std::string& text);
// One option as --help and the manual page describe it; value is empty for a flag.
struct OptionDoc {
  std::string_view name, value, help;
};
// Every option, in the order --help lists them.
std::span<const OptionDoc> optionDocs();
// How pebblelite ends, each with a status of its own.
enum ExitStatus : int {
  kExitOk = 0,
  kExitAnotherRun = 1,      // another run holds the documents folder
  kExitRefused = 2,         // an option, an events script or an --align input it cannot use
  kExitTooLittleHeard = 3,  // --align heard too little of the page to follow it
  kExitScriptOutput = 4,    // a scripted screenshot or dump could not be written
  kExitNoWindow = 5,        // no window (or offscreen target) and renderer for it could be made
};
struct ExitStatusDoc {
  ExitStatus status;
  std::string_view meaning;
};
// Every exit status, as --help and the manual page list them.
std::span<const ExitStatusDoc> exitStatusDocs();
// The --help text, made from optionDocs() and exitStatusDocs().
std::string usage();
// The content folder for a program at that path: the installed share folder beside its bin folder,
// else the build tree's content folder, else the installed place named at build time.
std::string contentFolderBeside(const std::string& executable);
// contentFolderBeside() for this running program.
std::string defaultContentFolder();

}  // namespace app
