#pragma once
// Whole-file writes that never leave a half-written file behind.

#include <optional>
#include <string>

namespace plat {

// Writes all of data to fd, going on after short writes; false with errno set on failure.
bool writeAll(int fd, const std::string& data);
// Writes data to a temporary file beside path, flushes it to disk and renames it over path
// (then syncs the folder), so a crash leaves either the old or the new file. false on any failure.
bool writeFileAtomically(const std::string& path, const std::string& data);
// The whole file, or nothing when it is missing, unreadable or larger than maxBytes.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes);

}  // namespace plat
