#pragma once
// The command line of pebblelite.

#include <optional>
#include <string>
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
std::string usage();

}  // namespace app
