/*
 * Spells a number from 0 to 999 in English words from two lookup tables, calling itself for what
 * is left below a hundred.
 */
#include "tools/tablegen/number_words.h"

#include <stdexcept>

namespace tablegen {

std::string numberInWords(int n) {
  static const char* const kUnits[] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                                       "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                       "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  // Indexed by the tens digit; entries 0 and 1 are never used, as numbers below 20 come from
  // kUnits.
  static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                      "fifty", "sixty", "seventy", "eighty", "ninety"};
  if (n < 0 || n > 999) throw std::out_of_range("no words for " + std::to_string(n));
  if (n < 20) return kUnits[n];
  if (n < 100) return std::string(kTens[n / 10]) + (n % 10 ? std::string("-") + kUnits[n % 10] : "");
  // 342 gives "three hundred", " and " and the words for 42; 300 stops at "three hundred".
  return std::string(kUnits[n / 100]) + " hundred" + (n % 100 ? " and " + numberInWords(n % 100) : "");
}

}  // namespace tablegen
