#include "app/shell/settings.h"

#include <cmath>

namespace app {

namespace {

bool isWholeIn(const plat::Json& v, double lo, double hi) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::floor(d) == d && d >= lo && d <= hi;
}

bool isVolume(const plat::Json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return d >= 0 && d <= 1;
}

template <class Check>
void keepOrDefault(plat::Json& record, const char* key, Check valid) {
  auto it = record.find(key);
  if (it == record.end() || !valid(*it)) record[key] = 1;
}

}  // namespace

std::optional<AppRecord> recordFromSettings(const plat::Json& file) {
  if (!file.is_object()) return std::nullopt;
  auto it = file.find("Appdb");
  if (it == file.end() || !it->is_object()) return std::nullopt;
  plat::Json record = *it;
  keepOrDefault(record, "volume", isVolume);
  keepOrDefault(record, "bookMark", [](const plat::Json& v) { return isWholeIn(v, 1, 14); });
  keepOrDefault(record, "colorlevel", [](const plat::Json& v) { return isWholeIn(v, 1, 7); });
  keepOrDefault(record, "puzzlelevel", [](const plat::Json& v) { return isWholeIn(v, 1, 5); });
  return AppRecord(std::move(record));
}

std::optional<AppRecord> readSettings(const std::string& folder) {
  std::optional<plat::Json> file = plat::JsonStore(folder).load(kSettingsFile);
  if (!file) return std::nullopt;
  return recordFromSettings(*file);
}

bool writeSettings(const std::string& folder, const AppRecord& record) {
  plat::Json file = plat::Json::object();
  file["Appdb"] = record.json();
  return plat::JsonStore(folder).save(file, kSettingsFile);
}

}  // namespace app
