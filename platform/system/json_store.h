#pragma once
// The JSON table store: a table as JSON text in a named file of one folder, and back.
// Member order survives a round trip; hostile files cannot crash the parser.

#include <cerrno>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/system/result.h"

namespace plat {

using Json = nlohmann::ordered_json;

// Deeper than any real file, far below what the recursive copy and dump can take on the stack.
inline constexpr int kMaxJsonDepth = 256;

// Text to a table, in time linear in the text. Fails with EILSEQ for text that is not JSON
// ("invalid JSON at byte 17") or nests deeper than maxDepth, and EFBIG for text over
// JsonStore::kMaxBytes.
Result<Json> decodeJson(const std::string& text, int maxDepth = kMaxJsonDepth);
std::string encodeJson(const Json& j);
// Whether a failed load read the file and found no table in it (it is not JSON within the limits),
// rather than found no file or could not read it.
inline bool foundNoTable(const Failure& f) { return f.error == EILSEQ || f.error == EFBIG; }

class JsonStore {
 public:
  explicit JsonStore(std::string folder);
  // Writes through a temporary file in the same folder, flushed and renamed over the old one,
  // so a crash mid-save leaves either the old or the new file. A link in the file's place is
  // written through, as editors do: its target is replaced (in the target's folder) and the link
  // stays. Fails with the reason the file could not be written, and (EFBIG) for a table whose
  // text would be over kMaxBytes: the store never writes a file it would refuse to read.
  Result<> save(const Json& table, const std::string& name) const;
  // The table in the file. Fails as readFile does for a file that is missing (ENOENT) or cannot
  // be read (permission, a FIFO or folder in its place), and as decodeJson does for one that was
  // read but is not JSON within the limits (foundNoTable).
  Result<Json> load(const std::string& name) const;
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  static constexpr std::size_t kMaxBytes = 1 << 20;

 private:
  std::string folder_;
};

}  // namespace plat
