#include "app/shell/globals.h"

#include <cmath>

namespace app {

GlobalTable GTable;
AppRecord Appdb;
std::map<std::string, plat::TweenId> pageStash;

AppRecord::AppRecord()
    : record_(plat::Json{{"volume", 1}, {"bookMark", 1}, {"colorlevel", 1}, {"puzzlelevel", 1}}) {}

AppRecord::AppRecord(plat::Json record) : record_(std::move(record)) {
  if (!record_.is_object()) record_ = plat::Json::object();
}

double AppRecord::number(const char* key, double fallback) const {
  auto it = record_.find(key);
  return it != record_.end() && it->is_number() ? it->get<double>() : fallback;
}

// Whole numbers are stored as integers so the file reads "volume":1, not 1.0.
void AppRecord::set(const char* key, double v) {
  double whole = 0;
  if (std::modf(v, &whole) == 0.0 && std::fabs(whole) < 1e15)
    record_[key] = static_cast<long long>(whole);
  else
    record_[key] = v;
}

double AppRecord::volume() const { return number("volume", 1); }
void AppRecord::setVolume(double v) { set("volume", v); }
int AppRecord::bookMark() const { return static_cast<int>(number("bookMark", 1)); }
void AppRecord::setBookMark(int page) { set("bookMark", page); }
int AppRecord::colorlevel() const { return static_cast<int>(number("colorlevel", 1)); }
void AppRecord::setColorlevel(int level) { set("colorlevel", level); }
bool AppRecord::followMyVoice() const {
  auto it = record_.find("followMyVoice");
  return it != record_.end() && it->is_boolean() && it->get<bool>();
}

int AppRecord::puzzlelevel() const { return static_cast<int>(number("puzzlelevel", 1)); }
void AppRecord::setPuzzlelevel(int level) { set("puzzlelevel", level); }

void resetSharedState(plat::Animator& tween) {
  GTable = GlobalTable{};
  GTable.tween = &tween;
  pageStash.clear();
  Appdb = AppRecord();
}

}  // namespace app
