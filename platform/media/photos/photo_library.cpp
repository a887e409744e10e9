/*
 * Keeps a photo library in a plain folder, with no index beside it: each listing reads the folder
 * afresh. Saving encodes the picture, then lets writeNewPicture try names from timestampName until
 * one is free. Listing filters entries through isPictureName and sorts them by modification time.
 * The pick without a host supplies the runtime's and forwards to the overload that takes one.
 */
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/media/photos/photo_library.h"
#include "platform/media/photos/new_picture_file.h"

namespace plat {

namespace {

// A second save within the same second proposes the same name with n = 1, meets EEXIST in
// writeNewPicture and is asked again with n = 2. The clock is read at each call, so the stamp may
// move on between tries.
std::string timestampName(int n) {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("pebblelite-") + stamp + "-" + std::to_string(n) + ".png";
}

bool isPictureName(const std::filesystem::path& p) {
  std::string name = p.filename().string();
  if (name.empty() || name[0] == '.') return false;  // our own temporary files, and hidden ones
  std::string ext = p.extension().string();
  // Lower case lets "A.JPG" match ".jpg". The lambda takes unsigned char because tolower is
  // undefined for negative values other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* known : {".jpg", ".jpeg", ".heic", ".heif", ".avif", ".webp", ".png", ".bmp"})
    if (ext == known) return true;
  return false;
}

}  // namespace

PhotoLibrary::PhotoLibrary(std::string folder, std::string cacheFolder)
    : folder_(std::move(folder)), thumbnailFolder_(cacheFolder.empty() ? "" : cacheFolder + "/thumbnails") {}

Result<std::string> PhotoLibrary::save(const PixelImage& img) {
  // Encoded in full before the folder is touched, so a failure here leaves no file.
  const Result<std::string> png = encodePng(img);
  if (!png) return Failure{"the picture could not be encoded: " + png.reason(), png.failure().error};
  Result<std::string> file = writeNewPicture(folder_, *png, timestampName);
  return file;
}

Result<std::vector<std::string>> PhotoLibrary::list() const {
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_, ec);
  // A missing folder counts as an empty library, since the first save makes it.
  if (ec == std::errc::no_such_file_or_directory) return std::vector<std::string>{};
  if (ec) return Failure{ec.message(), ec.value()};
  for (std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so a file that vanishes during the listing is skipped and does not end
    // the loop.
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || !isPictureName(it->path())) continue;
    auto when = it->last_write_time(fileError);
    if (!fileError) found.emplace_back(when, it->path().string());
  }
  // Newest first; pictures saved within one clock tick fall back to their names, which count up.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second > b.second; });
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

void PhotoLibrary::pick(PictureCallback done, float shownWidth, float shownHeight) {
  pick(runtimeModalHost(), std::move(done), shownWidth, shownHeight);
}

}  // namespace plat
