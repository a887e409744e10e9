/*
 * Keeps the saved settings as a JSON object behind typed accessors. Reads of numbers go through
 * number and writes through set, so members without an accessor stay untouched. A record built
 * from JSON gets no defaults filled in; the getters' fallbacks supply them.
 */
#include "app/shell/globals.h"

#include "app/shell/app_record_json.h"

#include <cmath>

namespace app {

AppRecord::AppRecord()
    : members_(std::make_unique<Members>(
          Members{plat::Json{{"volume", 1}, {"bookMark", 1}, {"colorlevel", 1}, {"puzzlelevel", 1}}})) {}
AppRecord::AppRecord(const AppRecord& other) : members_(std::make_unique<Members>(*other.members_)) {}
AppRecord& AppRecord::operator=(const AppRecord& other) {
  if (this != &other) *members_ = *other.members_;
  return *this;
}
// Swapping leaves both records with a non-null members_, which copying and the accessors
// dereference unchecked.
AppRecord& AppRecord::operator=(AppRecord&& other) noexcept {
  std::swap(members_, other.members_);
  return *this;
}
AppRecord::~AppRecord() = default;

AppRecord AppRecordJson::from(plat::Json record) {
  AppRecord r;
  // Anything but an object becomes an empty one, because the lookups by key need an object.
  r.members_->record = record.is_object() ? std::move(record) : plat::Json::object();
  return r;
}

double AppRecord::number(const char* key, double fallback) const {
  const plat::Json& record = members_->record;
  auto it = record.find(key);
  return it != record.end() && it->is_number() ? it->get<double>() : fallback;
}

// Whole numbers are stored as integers so the file reads "volume":1, not 1.0.
void AppRecord::set(const char* key, double v) {
  double whole = 0;
  // 3.0 is stored as 3, 0.5 stays a double. The bound keeps the cast within long long and sends
  // infinity, whose fraction is also zero, to the other branch.
  if (std::modf(v, &whole) == 0.0 && std::fabs(whole) < 1e15)
    members_->record[key] = static_cast<long long>(whole);
  else
    members_->record[key] = v;
}

double AppRecord::volume() const { return number("volume", 1); }
void AppRecord::setVolume(double v) { set("volume", v); }
int AppRecord::bookMark() const { return static_cast<int>(number("bookMark", 1)); }
void AppRecord::setBookMark(int page) { set("bookMark", page); }
int AppRecord::colorlevel() const { return static_cast<int>(number("colorlevel", 1)); }
void AppRecord::setColorlevel(int level) { set("colorlevel", level); }
bool AppRecord::followMyVoice() const {
  const plat::Json& record = members_->record;
  auto it = record.find("followMyVoice");
  // Only a JSON true counts; 1 or "true" reads as false.
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

int AppRecord::puzzlelevel() const { return static_cast<int>(number("puzzlelevel", 1)); }
void AppRecord::setPuzzlelevel(int level) { set("puzzlelevel", level); }

}  // namespace app
