/*
 * Expands the image manifest into one entry per image and writes the result out as plain lines.
 * expandManifest goes over the rows twice, counts first and images second, so a run may name a
 * count that is declared further down. For an image line it parses the runs in the path, takes the
 * size from the line or ties it to a row of a content table, and then builds one image for each
 * numbering of the runs. Refusals go through fail, which throws, so a bad line never yields a
 * partial manifest.
 */
#include "tools/tablegen/manifest_source.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

namespace tablegen {

namespace {

[[noreturn]] void fail(int line, const std::string& why) {
  throw TableError(std::string(kManifest) + " line " + std::to_string(line) + ": " + why);
}

// The whole text must be the number: for "12px" parsing stops early, end falls short and nothing
// is returned. expandManifest also uses this to tell a width from a TABLE.COLUMN token.
std::optional<double> numberOf(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A size written as the table writes it, or a product as the shortest text that reads back.
std::string scaled(const Cell& c, std::optional<double> factor) {
  // Without a factor the table's own text is kept, digits and all. With one, 120.5 times 2 is
  // written as "241"; the shortest form of a double takes at most 24 characters, so the buffer is
  // large enough.
  if (!factor) return c.text;
  char out[32];
  const auto [end, ec] = std::to_chars(out, out + sizeof out, c.value * *factor);
  return std::string(out, end);
}

// A table's sizes by column, as "TABLE.COLUMN" names them: row n's width and height.
using SizeOf = std::function<std::pair<Cell, Cell>(int row)>;

struct TableSizes {
  std::string_view file;
  int rows;
  std::map<std::string, SizeOf> columns;
};

// The lambdas hold t by reference, so the map must not outlive the tables. They take a row number
// from 1 and index without a check, so the caller must compare it with rows first.
std::map<std::string, TableSizes> tableSizes(const ContentTables& t) {
  return {
      {"pages",
       {kPagesTable,
        static_cast<int>(t.pages.size()),
        {{"text", [&t](int n) { return std::pair{t.pages[n - 1].textWidth, t.pages[n - 1].textHeight}; }}}}},
      {"stickers",
       {kStickersTable,
        static_cast<int>(t.stickers.size()),
        {{"size", [&t](int n) { return std::pair{t.stickers[n - 1].width, t.stickers[n - 1].height}; }}}}},
      {"pieces",
       {kPiecesTable,
        static_cast<int>(t.pieces.size()),
        {{"size", [&t](int n) { return std::pair{t.pieces[n - 1].width, t.pieces[n - 1].height}; }}}}},
  };
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that itself contains the
  // searched text cannot loop forever.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// A run "{A..B}" of a path: where it stands, its bounds and the count it runs over, if named.
struct Run {
  // Positions of the two braces in the path, which let pathAt copy the text around the runs.
  std::size_t open, close;
  int first, last;
  // Set when a bound is a count's name; if both bounds are names, the last one's stays.
  std::string count;
};

std::vector<Run> runsOf(const std::string& path, const std::map<std::string, int>& counts, int line) {
  std::vector<Run> runs;
  for (std::size_t open = path.find('{'); open != std::string::npos; open = path.find('{', open + 1)) {
    // In "a{7}b{1..3}" the first ".." found belongs to the later run and lies behind the first
    // "}", which is why dots > close is refused.
    const std::size_t dots = path.find("..", open), close = path.find('}', open);
    if (dots == std::string::npos || close == std::string::npos || dots > close) fail(line, "a run reads {A..B}");
    Run run{open, close, 0, 0, ""};
    // Tries a whole number first, then a count's name. With 14 rows of pages, "{1..pages}" gives
    // first 1, last 14 and count "pages".
    auto bound = [&](const std::string& text, int& value) {
      if (const auto n = numberOf(text); n && *n == std::floor(*n)) {
        value = static_cast<int>(*n);
      } else if (const auto c = counts.find(text); c != counts.end()) {
        value = c->second;
        run.count = text;
      } else {
        fail(line, "'" + text + "' in " + path + " is neither a number nor a count");
      }
    };
    bound(path.substr(open + 1, dots - open - 1), run.first);
    bound(path.substr(dots + 2, close - dots - 2), run.last);
    // Equal bounds are allowed and make a run of one number.
    if (run.first > run.last) fail(line, "the run in " + path + " is empty");
    runs.push_back(run);
  }
  if (runs.size() > 2) fail(line, "a path holds at most two runs ($n and $m)");
  return runs;
}

// The path with each run replaced by its number in values.
std::string pathAt(const std::string& path, const std::vector<Run>& runs, const std::vector<int>& values) {
  // Copies the text between runs and puts a number in place of each: "x{1..3}-{1..2}.png" with 2
  // and 1 becomes "x2-1.png". values needs one number per run.
  std::string out;
  std::size_t from = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    out += path.substr(from, runs[i].open - from) + std::to_string(values[i]);
    from = runs[i].close + 1;
  }
  return out + path.substr(from);
}

// Every combination of the runs' numbers, the first run outermost.
void eachNumbering(const std::vector<Run>& runs, std::vector<int>& values,
                   const std::function<void(const std::vector<int>&)>& visit) {
  // The size of values tells which run is numbered next. A path without runs is visited once with
  // an empty list, and so still gives its one image.
  if (values.size() == runs.size()) return visit(values);
  const Run& run = runs[values.size()];
  for (int n = run.first; n <= run.last; ++n) {
    values.push_back(n);
    eachNumbering(runs, values, visit);
    // Frees the place for the run's next number, so {1..2} and {1..3} give 1,1 then 1,2 then 1,3
    // then 2,1.
    values.pop_back();
  }
}

}  // namespace

Manifest expandManifest(std::string_view text, const ContentTables& tables) {
  const std::map<std::string, TableSizes> sizes = tableSizes(tables);
  Manifest m;
  // Each table's row count can be named in a run just like a declared count.
  for (const auto& [name, table] : sizes) m.counts[name] = table.rows;
  const std::vector<TextRow> rows = splitRows(text);
  std::map<std::string, int> lines;  // each image's line, so that none is listed twice
  for (const TextRow& row : rows) {
    if (row.cells[0] != "count") continue;
    if (row.cells.size() != 3) fail(row.line, "a count reads: count NAME N");
    const std::string& name = row.cells[1];
    const auto n = numberOf(row.cells[2]);
    if (!n || *n < 1 || *n != std::floor(*n)) fail(row.line, "count " + name + " must be a whole number above 0");
    // Comes before the emplace, which would also fail for a table's name but report it as named
    // twice.
    if (sizes.count(name)) fail(row.line, "the count " + name + " is the rows of " + std::string(sizes.at(name).file));
    if (!m.counts.emplace(name, static_cast<int>(*n)).second) fail(row.line, "count " + name + " is named twice");
  }
  for (const TextRow& row : rows) {
    const std::vector<std::string>& c = row.cells;
    if (c[0] == "count") continue;
    const std::string& path = c[0];
    if (path.rfind("content/image/", 0) != 0 || path.size() < 5 || path.substr(path.size() - 4) != ".png")
      fail(row.line, "path must be content/image/....png");
    // WIDTH HEIGHT, or one TABLE.COLUMN[*FACTOR]
    const bool fromTable = c.size() > 1 && !numberOf(c[1]);
    // Index of the consumer: 2 after a single table token, 3 after a width and a height. The
    // painter follows it and the arguments come after that.
    const std::size_t rest = fromTable ? 2 : 3;
    if (c.size() < rest + 2) fail(row.line, "expected PATH WIDTH HEIGHT CONSUMER PAINTER");
    const std::vector<Run> runs = runsOf(path, m.counts, row.line);
    std::optional<std::size_t> tableRun;
    const TableSizes* table = nullptr;
    SizeOf sizeOf;
    std::optional<double> factor;
    if (fromTable) {
      const std::string& token = c[1];
      const std::size_t dot = token.find('.'), star = token.find('*');
      const std::string name = token.substr(0, dot);
      const auto found = sizes.find(name);
      if (dot == std::string::npos || found == sizes.end())
        fail(row.line, "'" + token + "' is neither a size nor TABLE.COLUMN of pages, stickers or pieces");
      table = &found->second;
      // In "pages.text*0.5" the dot is at 5 and the star at 10, which leaves the four characters
      // "text" as the column and 0.5 as the factor.
      const std::string column = token.substr(dot + 1, star == std::string::npos ? std::string::npos : star - dot - 1);
      const auto col = table->columns.find(column);
      if (col == table->columns.end()) fail(row.line, std::string(table->file) + " has no size column " + column);
      sizeOf = col->second;
      if (star != std::string::npos) {
        factor = numberOf(token.substr(star + 1));
        if (!factor || !(*factor > 0)) fail(row.line, "the factor in " + token + " must be a number above 0");
      }
      // The row a size is taken from is the number of the run bounded by that table's count. If
      // both runs name it, the second one is used.
      for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].count == name) tableRun = i;
      if (!tableRun) fail(row.line, path + " has no run {..." + name + "} to take rows of " + std::string(table->file));
    } else {
      const auto w = numberOf(c[1]), h = numberOf(c[2]);
      if (!w || !h) fail(row.line, "expected PATH WIDTH HEIGHT CONSUMER PAINTER");
      if (!(*w > 0) || !(*h > 0)) fail(row.line, "size must be positive");
    }
    std::vector<int> values;
    eachNumbering(runs, values, [&](const std::vector<int>& at) {
      ManifestImage image;
      image.path = pathAt(path, runs, at);
      if (tableRun) {
        const int n = at[*tableRun];
        // Must precede sizeOf, which does not check its index. A run such as {0..pages} is caught
        // here at its first number.
        if (n < 1 || n > table->rows)
          fail(row.line, image.path + ": " + std::string(table->file) + " has no row " + std::to_string(n));
        const auto [w, h] = sizeOf(n);
        image.width = scaled(w, factor);
        image.height = scaled(h, factor);
      } else {
        image.width = c[1];
        image.height = c[2];
      }
      image.consumer = c[rest];
      image.painter = c[rest + 1];
      for (std::size_t i = rest + 2; i < c.size(); ++i) {
        std::string arg = c[i];
        // $n stands for the first run's number and $m for the second's; without such a run the
        // mark stays in the argument as written.
        if (!at.empty()) arg = replaceAll(arg, "$n", std::to_string(at[0]));
        if (at.size() > 1) arg = replaceAll(arg, "$m", std::to_string(at[1]));
        image.args.push_back(arg);
      }
      image.line = row.line;
      // Compares expanded paths, so lines with a{1..3} and a{3..5} collide at a3. Here at is the
      // map's entry, not the list of numbers.
      if (const auto [at, fresh] = lines.emplace(image.path, row.line); !fresh)
        fail(row.line, image.path + " is listed already on line " + std::to_string(at->second));
      // Comes last because the move empties the image, whose path the check above still reads.
      m.images.push_back(std::move(image));
    });
  }
  return m;
}

std::string manifestText(const Manifest& manifest) {
  std::string out =
      "# Generated by pebble_tablegen from content-src/art/manifest.txt and the tables it names: edit those.\n"
      "# PATH WIDTH HEIGHT CONSUMER PAINTER [ARG...], one line per image; the line it comes from after '#'.\n";
  for (const ManifestImage& image : manifest.images) {
    out += image.path + " " + image.width + " " + image.height + " " + image.consumer + " " + image.painter;
    for (const std::string& a : image.args) out += " " + a;
    // Images expanded from one line share its number, which leads a reader back to the manifest as
    // written.
    out += "  # line " + std::to_string(image.line) + "\n";
  }
  return out;
}

}  // namespace tablegen
