#pragma once
// Giving a file a new name in the same folder only when that name is free, in one step.

namespace plat {

// Renames from to to, both relative to the folder dir; 0, or the errno: EEXIST when to is taken,
// ENOSYS (or EINVAL, EOPNOTSUPP) where the filesystem or system has no such rename.
int renameNoReplace(int dir, const char* from, const char* to);

}  // namespace plat
