// Stand-in tables until the story generator writes the real ones.
#include "app/book/word_table.h"

namespace app::book {
namespace {
constexpr WordRecord kPage[] = {
    {100, 400, 0, "Once", 1, false, false},
    {420, 700, 0, "upon", 1, false, false},
    {720, 900, 0, "a", 1, false, false},
    {920, 1300, 0, "time.", 1, true, true},
    {1500, 1900, 0, "The", 2, false, false},
    {1920, 2300, 0, "end.", 2, true, false},
};
}  // namespace

std::span<const WordRecord> wordTable(int page) {
  if (page < 1 || page > kPageCount) return {};
  return kPage;
}
}  // namespace app::book
