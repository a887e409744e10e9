#pragma once
// A picture written into a folder under a name nobody has: never replacing a file there, never
// leaving a part-written one behind, also on filesystems without hard links (FAT, exFAT, SMB).

#include <functional>
#include <string>

#include "platform/system/result.h"

namespace plat {

// The ways a finished file gets its name, best first: each falls back to the next where the
// filesystem does not have it.
enum class Publish { HardLink, RenameNoReplace, ExclusiveCreate };

// Writes data into folder (made if missing) under the first of nameFor(1), nameFor(2), ... that
// is free: the file written. Fails with the errno that stopped it (EEXIST when a thousand names
// are taken). first is where the fallbacks start (tests choose one).
Result<std::string> writeNewPicture(const std::string& folder, const std::string& data,
                                    const std::function<std::string(int)>& nameFor, Publish first = Publish::HardLink);
// Removes the hidden part-written pictures that writers which have since ended left in folder
// (a crash or a power cut between writing and naming); returns how many.
int sweepStalePictureParts(const std::string& folder);

}  // namespace plat
