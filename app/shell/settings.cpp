#include "app/shell/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/book/word_table.h"
#include "app/colouring/slidercolor_scene.h"
#include "app/puzzle/sliderpuzzle_scene.h"
#include "app/shell/app_record_json.h"
#include "platform/system/atomic_file.h"

namespace app {

namespace {

// Both bounds are included, and a whole number written as a fraction passes: 3 and 3.0 are
// accepted, 3.5 is not.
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

// Each key is repaired by itself, so one bad value does not cost the others. A volume of 1.5 or a
// bookMark of 0 becomes 1, as does a missing key.
template <class Check>
void keepOrDefault(plat::Json& record, const char* key, Check valid) {
  auto it = record.find(key);
  if (it == record.end() || !valid(*it)) record[key] = 1;
}

plat::Json settingsFileOf(plat::Json record) {
  plat::Json file = plat::Json::object();
  file["Appdb"] = std::move(record);
  return file;
}

// What the app itself reads from the record; the parent's followMyVoice among them.
constexpr const char* kOwnMembers[] = {"volume", "bookMark", "colorlevel", "puzzlelevel", "followMyVoice"};

// No write permission for us, or none for anyone (which holds even for root).
bool isReadOnly(const std::string& path) {
  struct stat st {};
  // A missing file is not read-only, so the first save can create it.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & 0222) == 0 || (::access(path.c_str(), W_OK) != 0 && errno == EACCES);
}

// The folder a file lies in.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// 0 when new files can be made in the file's folder, else why not (ENOENT for a missing folder).
int folderUnwritable(const std::string& path) {
  return ::access(folderOf(path).c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace

std::optional<AppRecord> recordFromSettings(const plat::Json& file) {
  if (!file.is_object()) return std::nullopt;
  auto it = file.find("Appdb");
  if (it == file.end() || !it->is_object()) return std::nullopt;
  // Repairs go into a copy; the caller's JSON stays as it was.
  plat::Json record = *it;
  keepOrDefault(record, "volume", isVolume);
  keepOrDefault(record, "bookMark", [](const plat::Json& v) { return isWholeIn(v, 1, book::kPageCount); });
  keepOrDefault(record, "colorlevel", [](const plat::Json& v) { return isWholeIn(v, 1, slidercolor::kPictureCount); });
  keepOrDefault(record, "puzzlelevel", [](const plat::Json& v) { return isWholeIn(v, 1, sliderpuzzle::kPuzzleCount); });
  return AppRecordJson::from(std::move(record));
}

std::optional<AppRecord> readSettings(const std::string& folder) {
  const plat::Result<plat::Json> file = plat::JsonStore(folder).load(kSettingsFile);
  if (!file) return std::nullopt;
  return recordFromSettings(*file);
}

SettingsContent settingsContentFor(const AppRecord& record) {
  SettingsContent out{settingsFileOf(AppRecordJson::of(record))};
  if (plat::encodeJson(out.file).size() <= plat::JsonStore::kMaxBytes) return out;
  plat::Json own = plat::Json::object();
  for (const char* key : kOwnMembers)
    if (auto it = AppRecordJson::of(record).find(key); it != AppRecordJson::of(record).end()) own[key] = *it;
  return {settingsFileOf(std::move(own)), true};
}

bool writeSettings(const std::string& folder, const AppRecord& record) {
  return plat::JsonStore(folder).save(settingsContentFor(record).file, kSettingsFile).ok();
}

SettingsFile::SettingsFile(std::string folder) : folder_(std::move(folder)) {}

void SettingsFile::say(const std::string& line) { std::fprintf(stderr, "pebblelite: %s\n", line.c_str()); }

std::optional<AppRecord> SettingsFile::read() {
  const plat::JsonStore store(folder_);
  const std::string path = store.path(kSettingsFile);
  plat::sweepStaleTemporaries(target());
  plat::Result<plat::Json> stored = store.load(kSettingsFile);
  const bool missing = !stored && stored.failure().error == ENOENT;
  if (!stored && plat::foundNoTable(stored.failure())) invalid_ = stored.reason();
  if (!stored && !missing && !invalid_) {
    savingOff_ = true;
    say("cannot read the settings file " + path + " (" + stored.reason() + "); settings will not be saved this run");
  } else if (const int error = folderUnwritable(target()); error != 0) {
    savingOff_ = true;
    // A documents folder that is missing could not be made at start, which said so already.
    if (error != ENOENT || folderOf(target()) != folder_)
      say("cannot write into the folder " + folderOf(target()) + " (" + std::strerror(error) +
          "); settings will not be saved this run");
  }
  if (!stored) return std::nullopt;
  return recordFromSettings(*stored);
}

std::string SettingsFile::target() const {
  const std::string path = plat::JsonStore(folder_).path(kSettingsFile);
  return plat::followLinks(path).valueOr(path);
}

bool SettingsFile::write(const AppRecord& record) {
  if (savingOff_) return false;
  const std::string path = target();
  if (isReadOnly(path)) {
    if (!toldReadOnly_) say("the settings file " + path + " is read-only; settings are not saved");
    toldReadOnly_ = true;
    return false;
  }
  const SettingsContent content = settingsContentFor(record);
  if (content.othersLeftOut && !toldLeftOut_) {
    say("the settings would be over 1 MB with the members pebblelite does not use; only its own are saved");
    toldLeftOut_ = true;
  }
  auto save = [&] {
    const plat::Result<> saved = plat::JsonStore(folder_).save(content.file, kSettingsFile);
    if (!saved && !toldNotSaved_) say("cannot save the settings file " + path + " (" + saved.reason() + ")");
    toldNotSaved_ = toldNotSaved_ || !saved;
    return saved.ok();
  };
  if (!invalid_) return save();
  const std::string bad = path + ".bad";
  if (::rename(path.c_str(), bad.c_str()) != 0) {
    if (errno != ENOENT) {  // ENOENT: gone meanwhile, nothing left to keep
      say("cannot keep the invalid settings file as " + bad + " (" + std::strerror(errno) + "); not saving over it");
      return false;
    }
    invalid_.reset();
    return save();
  }
  if (!save()) {
    // A full disk, say: the file goes back where it was, for the next save to try again.
    ::rename(bad.c_str(), path.c_str());
    return false;
  }
  say("the settings file " + path + " was not valid (" + *invalid_ + "); it is kept as " + bad);
  invalid_.reset();
  return true;
}

}  // namespace app
