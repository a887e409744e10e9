#pragma once
// The C++ source of the word tables the app compiles in.

#include <string>
#include <vector>

#include "tools/storygen/page_rules.h"

namespace storygen {

// Source defining page n's table as app::book::generated::kPage<n> and kPage<n>Size.
std::string pageTableSource(int page, const std::vector<TimedRecord>& records);

// Source of app::book::wordTable, dispatching to the pages' tables.
std::string wordTableSource(int pages);

}  // namespace storygen
