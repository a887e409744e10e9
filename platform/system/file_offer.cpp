#include "platform/system/file_offer.h"

namespace plat {

// The file is in its folder, where the caller asked for it.
Result<> offerResult(const std::string&) { return {}; }

void offerPicture(const std::string&, std::function<void(bool)> answered) { answered(true); }

}  // namespace plat
