#pragma once
// Content a screen needs may arrive after the app has started: a browser fetches each screen's
// folders when the screen is first shown. On the desktop all of it is on the disk from the start.

#include <functional>
#include <string>
#include <vector>

namespace plat {

// Calls then() on the event thread once every folder named (relative to the content folder, e.g.
// "image/book", or "audio/page3" for a page's narration) has arrived: at once, before returning,
// when they all have. When one cannot arrive (the network gone before it came), failed() instead,
// if given; the next ask for it tries again.
void whenContentArrived(const std::vector<std::string>& folders, std::function<void()> then,
                        std::function<void()> failed = {});

}  // namespace plat
