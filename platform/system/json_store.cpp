/*
 * Saves and loads tables by joining the atomic writer, the capped reader and the JSON decoder.
 * Both directions check the name before it is joined to the folder and share one size limit.
 */
#include "platform/system/json_store.h"

#include <cerrno>

#include "platform/system/atomic_file.h"
#include "platform/system/storage_sync.h"
#include "platform/system/system.h"

namespace plat {

// Compact output; invalid UTF-8 becomes the replacement character instead of throwing.
std::string encodeJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

JsonStore::JsonStore(std::string folder) : folder_(std::move(folder)) {}

Result<> JsonStore::save(const Json& table, const std::string& name) const {
  if (!isPlainFileName(name)) return Failure{"not a plain file name", EINVAL};
  // Resolved first because the writer's rename would otherwise replace the link itself.
  const Result<std::string> target = followLinks(path(name));
  if (!target) return target.failure();
  std::string text;
  try {
    text = encodeJson(table);
  } catch (const std::exception& e) {  // the library's: a table it cannot write out
    return Failure{e.what(), EINVAL};
  }
  // Checked before any file is touched, so the old table survives a refusal.
  if (text.size() > kMaxBytes) return Failure{"larger than " + sizeText(kMaxBytes), EFBIG};
  if (Result<> written = writeFileAtomically(*target, text); !written) return written;
  persistFolder(folder_);
  return {};
}

Result<Json> JsonStore::load(const std::string& name) const {
  if (!isPlainFileName(name)) return Failure{"not a plain file name", EINVAL};
  Result<std::string> text = readFile(path(name), kMaxBytes);
  if (!text) return text.failure();
  return decodeJson(*text);
}

}  // namespace plat
