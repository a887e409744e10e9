#include "platform/system/rename_no_replace.h"

#include <cerrno>

namespace plat {

// The browser's in-memory filesystem has no exclusive rename; callers fall back to creating the
// file exclusively under its name.
Result<> renameNoReplace(int, const char*, const char*) { return systemFailure(ENOSYS); }

}  // namespace plat
