#pragma once
// Whole-file writes that never leave a half-written file behind, and whole-file reads that never
// block or run away on a hostile file.

#include <functional>
#include <optional>
#include <string>

namespace plat {

// Writes data to a temporary file beside path, flushes it to disk and renames it over path
// (then syncs the folder), so a crash leaves either the old or the new file. The new file keeps
// the mode of the one it replaces (0644 for a new one). false on any failure.
bool writeFileAtomically(const std::string& path, const std::string& data);
// Removes the temporary files writeFileAtomically left beside path when a process died mid-write;
// those of processes still alive are left alone. Returns how many were removed.
int sweepStaleTemporaries(const std::string& path);
// The file that path names once the symbolic links in its place are followed: path itself when it
// is no link (or missing), the last link's target otherwise (which need not exist yet); nothing
// for a loop or a chain longer than the system would follow.
std::optional<std::string> followLinks(const std::string& path);
// The same for every file in folder that writerOf names a writer of (its pid; 0 for a name that
// is no temporary): removed once that process has ended. Returns how many were removed.
int sweepTemporariesOfDeadWriters(const std::string& folder, const std::function<long(const std::string& name)>& writerOf);
// The file writeFileAtomically's temporary of that name stands for ("pebblelite.json" for
// ".pebblelite.json.tmp-PID-N") and its writer's pid; nothing for another name.
struct TemporaryName {
  std::string base;
  long writer = 0;
};
std::optional<TemporaryName> parseTemporaryName(const std::string& name);

enum class ReadFailure { None, Missing, Unreadable, NotRegular, TooLarge };
struct FileRead {
  std::optional<std::string> text;
  ReadFailure failure = ReadFailure::None;
  int error = 0;  // errno of a failed open or read
};
// The whole file. A FIFO, device or folder in its place is opened without blocking and refused.
FileRead readFile(const std::string& path, std::size_t maxBytes);
// The whole file, or nothing when it is missing, unreadable, not a regular file or larger than maxBytes.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes);
// Writes all of data to fd, retrying short writes; false on an error.
bool writeAll(int fd, const void* data, std::size_t size);

}  // namespace plat
