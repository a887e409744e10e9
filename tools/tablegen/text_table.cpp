/*
 * Turns table text into rows of cells, then gives checked access to one row at a time. splitRows
 * keeps each row's line number for messages; RowCells checks the cell count once, on construction,
 * and its readers then index by column with no bounds check of their own. Failures end in fail,
 * which throws a TableError that opens with where(). RowCells holds references to the row and the
 * column names, so both must outlive it.
 */
#include "tools/tablegen/text_table.h"

#include <charconv>
#include <sstream>

namespace tablegen {

std::vector<TextRow> splitRows(std::string_view text) {
  std::vector<TextRow> rows;
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view one = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // A '#' cuts even inside a word: "a#b" leaves the cell "a".
    if (const std::size_t hash = one.find('#'); hash != std::string_view::npos) one = one.substr(0, hash);
    std::istringstream words{std::string(one)};
    TextRow row{line, {}};
    for (std::string cell; words >> cell;) row.cells.push_back(cell);
    if (!row.cells.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

RowCells::RowCells(std::string_view table, const TextRow& row, int number,
                   const std::vector<std::string_view>& columns)
    : table_(table), row_(row), number_(number), columns_(columns) {
  if (row.cells.size() != columns.size()) {
    std::string names;
    for (std::string_view c : columns) names += (names.empty() ? "" : " ") + std::string(c);
    fail("has " + std::to_string(row.cells.size()) + " cells, the table's columns are " +
         std::to_string(columns.size()) + ": " + names);
  }
}

std::string RowCells::where() const {
  return table_ + " row " + std::to_string(number_) + " (line " + std::to_string(row_.line) + ")";
}

void RowCells::fail(const std::string& why) const { throw TableError(where() + ": " + why); }

void RowCells::failAt(std::size_t column, const std::string& why) const {
  fail(std::string(columns_[column]) + " '" + row_.cells[column] + "' " + why);
}

Cell RowCells::number(std::size_t column) const {
  const std::string& text = row_.cells[column];
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first unusable character, so "12x" yields 12 and only the end check
  // refuses it.
  if (ec != std::errc() || end != text.data() + text.size()) failAt(column, "is not a number");
  return {text, value};
}

int RowCells::whole(std::size_t column) const {
  const std::string& text = row_.cells[column];
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "1.5" stops at the point and fails the end check; a value too big for int sets ec.
  if (ec != std::errc() || end != text.data() + text.size()) failAt(column, "is not a whole number");
  return value;
}

const std::string& RowCells::word(std::size_t column) const { return row_.cells[column]; }

std::size_t RowCells::choice(std::size_t column, const std::vector<std::string_view>& choices) const {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (row_.cells[column] == choices[i]) return i;
  std::string names;
  for (std::string_view c : choices) names += (names.empty() ? "" : ", ") + std::string(c);
  // Reached only when no choice matched exactly, case included; failAt throws, so no index is
  // returned.
  failAt(column, "is none of " + names);
}

}  // namespace tablegen
