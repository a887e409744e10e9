#include "platform/system/json_store.h"

#include "platform/system/atomic_file.h"

namespace plat {

namespace {

// A store name is one file inside the store's folder, never a path out of it.
bool plainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::optional<Json> decodeJson(const std::string& text, int maxDepth) {
  if (text.size() > JsonStore::kMaxBytes) return std::nullopt;
  bool tooDeep = false;
  // The callback sees each container opening at the depth of its parent (0 for the top level);
  // refusing to keep deep containers stops the tree from growing, and the flag fails the decode.
  auto limit = [&](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth + 1 > maxDepth) {
      tooDeep = true;
      return false;
    }
    return !tooDeep;
  };
  try {
    Json j = Json::parse(text, limit, /*allow_exceptions=*/false);
    if (tooDeep || j.is_discarded()) return std::nullopt;
    return j;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string encodeJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

JsonStore::JsonStore(std::string folder) : folder_(std::move(folder)) {}

bool JsonStore::save(const Json& table, const std::string& name) const {
  if (!plainFileName(name)) return false;
  try {
    return writeFileAtomically(folder_ + "/" + name, encodeJson(table));
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<Json> JsonStore::load(const std::string& name) const {
  if (!plainFileName(name)) return std::nullopt;
  std::optional<std::string> text = readWholeFile(folder_ + "/" + name, kMaxBytes);
  if (!text) return std::nullopt;
  return decodeJson(*text);
}

}  // namespace plat
