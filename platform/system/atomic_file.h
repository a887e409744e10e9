#pragma once
// Whole-file writes that never leave a half-written file behind, and whole-file reads that never
// block or run away on a hostile file.

#include <functional>
#include <optional>
#include <string>

#include "platform/system/result.h"

namespace plat {

// Writes data to a temporary file beside path, flushes it to disk and renames it over path
// (then syncs the folder), so a crash leaves either the old or the new file. The new file keeps
// the mode of the one it replaces (0644 for a new one). Fails with the system's reason for the
// step that failed ("No space left on device"), leaving the old file as it was.
Result<> writeFileAtomically(const std::string& path, const std::string& data);
// Removes the temporary files writeFileAtomically left beside path when a process died mid-write;
// those of processes still alive are left alone. Returns how many were removed.
int sweepStaleTemporaries(const std::string& path);
// The file that path names once the symbolic links in its place are followed: path itself when it
// is no link (or missing), the last link's target otherwise (which need not exist yet). Fails
// (ELOOP) for a loop or a chain longer than the system would follow.
Result<std::string> followLinks(const std::string& path);
// The same for every file in folder that writerOf names a writer of (its pid; 0 for a name that
// is no temporary): removed once that process has ended. Returns how many were removed.
int sweepTemporariesOfDeadWriters(const std::string& folder, const std::function<long(const std::string& name)>& writerOf);
// The file writeFileAtomically's temporary of that name stands for ("pebblelite.json" for
// ".pebblelite.json.tmp-PID-N") and its writer's pid; none for another name.
struct TemporaryName {
  std::string base;
  long writer = 0;
};
std::optional<TemporaryName> parseTemporaryName(const std::string& name);

// The file opened for reading, its descriptor the caller's to close. Fails with the system's
// reason (ENOENT: there is none), and with "not a regular file" (error 0) for a FIFO, device or
// folder in its place, which is opened without blocking and refused.
Result<int> openRegularFile(const std::string& path);
// The whole file. Fails with the system's reason when it cannot be opened or read (ENOENT: there
// is none), and for what it is: "not a regular file" (error 0) for a FIFO, device or folder in its
// place, which is opened without blocking; "larger than 64 MB" (EFBIG) for one over maxBytes.
Result<std::string> readFile(const std::string& path, std::size_t maxBytes);
// Writes all of data to fd, retrying short writes; fails with the write's errno (ENOSPC for a
// write that took nothing).
Result<> writeAll(int fd, const void* data, std::size_t size);
// "64 MB" for 64 << 20 bytes, "1000 bytes" where it is no whole number of megabytes.
std::string sizeText(std::size_t bytes);

}  // namespace plat
