/*
 * Puts the bytes in a temporary file next to the target and then renames it over the target, which
 * itself is not opened for writing here.
 */
#include "tools/storygen/output_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace storygen {

std::string temporaryBeside(const std::string& path) {
  const std::filesystem::path p(path);
  std::filesystem::create_directories(p.parent_path());
  return path + ".tmp" + std::to_string(getpid());
}

void moveIntoPlace(const std::string& temporary, const std::string& path) {
  std::error_code ec;
  // Both names lie in one folder, so the rename replaces an existing file in one step instead of
  // copying.
  std::filesystem::rename(temporary, path, ec);
  if (ec) throw std::runtime_error("cannot write " + path + ": " + ec.message());
}

void writeOutputFile(const std::string& path, const std::string& bytes) {
  const std::string tmp = temporaryBeside(path);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp);
  }
  moveIntoPlace(tmp, path);
}

}  // namespace storygen
