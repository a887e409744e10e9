#pragma once
// The remote video server's base address: checked once at start, then joined with each
// video's path. Only http and https bases are accepted.

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The local server the run command starts over the generated clips.
inline constexpr std::string_view kDefaultVideoServer = "http://127.0.0.1:8765/";
// The setting that names no server: videos do not play, and nothing is said about it (the
// launcher that passes it when it could not start the local server has said why).
inline constexpr std::string_view kNoVideoServer = "none";
// The environment variable that sets the base when --video-server is not given.
inline constexpr const char* kVideoServerEnv = "PEBBLE_VIDEO_SERVER";

// The raw setting in force: the option if given, else a non-empty environment value, else the default.
std::string chooseVideoBase(const std::optional<std::string>& option, const char* environment);
// The base in normal form (lower-case scheme and host), or nullopt with a sentence in error.
std::optional<std::string> validateVideoBase(std::string_view raw, std::string& error);
// A validated base, one slash, then path with every byte outside [A-Za-z0-9-._~/] percent-encoded.
std::string videoAddress(const std::string& base, std::string_view path);

}  // namespace app
