#include "platform/system/storage_sync.h"

namespace plat {

// A file flushed and renamed into place is on the disk already.
void persistFolder(const std::string&) {}

}  // namespace plat
