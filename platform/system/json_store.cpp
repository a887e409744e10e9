#include "platform/system/json_store.h"

#include <cstring>

#include "platform/system/atomic_file.h"
#include "platform/system/storage_sync.h"
#include "platform/system/system.h"

namespace plat {

std::string encodeJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

JsonStore::JsonStore(std::string folder) : folder_(std::move(folder)) {}

bool JsonStore::save(const Json& table, const std::string& name) const {
  if (!isPlainFileName(name)) return false;
  const std::optional<std::string> target = followLinks(path(name));
  if (!target) return false;
  try {
    const std::string text = encodeJson(table);
    if (text.size() > kMaxBytes || !writeFileAtomically(*target, text)) return false;
    persistFolder(folder_);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<Json> JsonStore::load(const std::string& name) const { return read(name).json; }

StoredJson JsonStore::read(const std::string& name) const {
  StoredJson out;
  if (!isPlainFileName(name)) {
    out.state = StoredJson::State::Unreadable;
    out.why = "not a plain file name";
    return out;
  }
  const FileRead file = readFile(path(name), kMaxBytes);
  switch (file.failure) {
    case ReadFailure::None:
      out.json = decodeJson(*file.text);
      out.state = out.json ? StoredJson::State::Decoded : StoredJson::State::Undecodable;
      break;
    case ReadFailure::Missing: out.state = StoredJson::State::Missing; break;
    case ReadFailure::TooLarge: out.state = StoredJson::State::Undecodable; break;
    case ReadFailure::NotRegular:
      out.state = StoredJson::State::Unreadable;
      out.why = "not a regular file";
      break;
    case ReadFailure::Unreadable:
      out.state = StoredJson::State::Unreadable;
      out.why = std::strerror(file.error);
      break;
  }
  return out;
}

}  // namespace plat
