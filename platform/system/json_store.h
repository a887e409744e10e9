#pragma once
// The JSON table store: a table as JSON text in a named file of one folder, and back.
// Member order survives a round trip; hostile files cannot crash the parser.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace plat {

using Json = nlohmann::ordered_json;

// Text to a table: nothing for invalid JSON, files over maxBytes, or nesting deeper than maxDepth.
std::optional<Json> decodeJson(const std::string& text, int maxDepth = 32);
std::string encodeJson(const Json& j);

class JsonStore {
 public:
  explicit JsonStore(std::string folder);
  // Writes through a temporary file in the same folder, flushed and renamed over the old one,
  // so a crash mid-save leaves either the old or the new file. false on any failure.
  bool save(const Json& table, const std::string& name) const;
  // Nothing when the file is missing, unreadable, too large or not decodable.
  std::optional<Json> load(const std::string& name) const;
  static constexpr std::size_t kMaxBytes = 1 << 20;

 private:
  std::string folder_;
};

}  // namespace plat
