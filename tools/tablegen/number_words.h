#pragma once
// Counts as the descriptions of the package write them ("fourteen illustrated pages"), so that
// the words follow the tables as the numbers do.

#include <string>

namespace tablegen {

// n (0..999) in English words: "fourteen", "thirty-five", "one hundred and two".
// std::out_of_range outside that.
std::string numberInWords(int n);

}  // namespace tablegen
