#pragma once
// The JSON table store: a table as JSON text in a named file of one folder, and back.
// Member order survives a round trip; hostile files cannot crash the parser.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace plat {

using Json = nlohmann::ordered_json;

// Deeper than any real file, far below what the recursive copy and dump can take on the stack.
inline constexpr int kMaxJsonDepth = 256;

// Text to a table, in time linear in the text: nothing for invalid JSON, text over
// JsonStore::kMaxBytes, or nesting deeper than maxDepth.
std::optional<Json> decodeJson(const std::string& text, int maxDepth = kMaxJsonDepth);
std::string encodeJson(const Json& j);

// What reading a stored file found.
struct StoredJson {
  enum class State { Decoded, Missing, Undecodable, Unreadable };
  State state = State::Missing;
  std::optional<Json> json;  // set when Decoded
  std::string why;           // for Unreadable: the system's reason ("Permission denied", "not a regular file")
};

class JsonStore {
 public:
  explicit JsonStore(std::string folder);
  // Writes through a temporary file in the same folder, flushed and renamed over the old one,
  // so a crash mid-save leaves either the old or the new file. A link in the file's place is
  // written through, as editors do: its target is replaced (in the target's folder) and the link
  // stays. false on any failure, and for a table whose text would be over kMaxBytes: the store
  // never writes a file it would refuse to read.
  bool save(const Json& table, const std::string& name) const;
  // Nothing when the file is missing, unreadable, too large or not decodable.
  std::optional<Json> load(const std::string& name) const;
  // As load, telling a missing file from one that cannot be read (permission, a FIFO or folder in
  // its place) and from one that was read but is not JSON within the limits.
  StoredJson read(const std::string& name) const;
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  static constexpr std::size_t kMaxBytes = 1 << 20;

 private:
  std::string folder_;
};

}  // namespace plat
