#include "platform/system/content_arrival.h"

namespace plat {

// Everything was installed with the program.
void whenContentArrived(const std::vector<std::string>&, std::function<void()> then, std::function<void()>) { then(); }

}  // namespace plat
