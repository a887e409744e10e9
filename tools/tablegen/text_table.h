#pragma once
// The plain-text tables of content-src/: one row a line, cells split at spaces and tabs, '#'
// starting a comment. A row is read cell by cell, and whatever cannot be used is an error that
// names the table, the row and the line.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tablegen {

// A table or manifest the build cannot use; the message names the file and where in it.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A number as the table writes it, and its value.
struct Cell {
  std::string text;
  double value = 0;
};

struct TextRow {
  int line = 0;  // in the file, from 1
  std::vector<std::string> cells;
};

// The rows of text that hold cells, comments and blank lines left out.
std::vector<TextRow> splitRows(std::string_view text);

// One row of a table whose columns are named in order; the row's number is its place among the
// table's rows, from 1.
class RowCells {
 public:
  // Refuses a row that has not exactly the columns named.
  RowCells(std::string_view table, const TextRow& row, int number, const std::vector<std::string_view>& columns);

  Cell number(std::size_t column) const;
  int whole(std::size_t column) const;  // a whole number
  const std::string& word(std::size_t column) const;
  // The column's word as the index of one of choices.
  std::size_t choice(std::size_t column, const std::vector<std::string_view>& choices) const;

  // "content-src/book/pages.txt row 3 (line 24)", for messages about the row as a whole.
  std::string where() const;
  [[noreturn]] void fail(const std::string& why) const;

 private:
  [[noreturn]] void failAt(std::size_t column, const std::string& why) const;
  std::string table_;
  const TextRow& row_;
  int number_;
  const std::vector<std::string_view>& columns_;
};

}  // namespace tablegen
