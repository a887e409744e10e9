#pragma once
// Giving a file a new name in the same folder only when that name is free, in one step.

#include "platform/system/result.h"

namespace plat {

// Renames from to to, both relative to the folder dir. Fails with EEXIST when to is taken, and
// ENOSYS (or EINVAL, EOPNOTSUPP) where the filesystem or system has no such rename.
Result<> renameNoReplace(int dir, const char* from, const char* to);

}  // namespace plat
