/*
 * Works out, before anything is decoded, how large a picture a HEIF item asks for and how many
 * coded pixels go into it. readMeta walks the boxes and gathers items, properties, references and
 * data locations into a Meta, parsed afresh for each public call. imageCanvas answers from those
 * tables: a coded item by its ispe property, a derived one by its inputs and, for a grid or
 * overlay, the description in its item data. heifCanvas then adds the auxiliary images. Lengths
 * and counts come from the file, so reads are bounded and tables capped, and a piece that is
 * needed but absent ends in nullopt.
 */
#include "platform/media/photos/heif_canvas.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

namespace {

// More than any phone writes (a 48 MP photo is 192 tiles); every reference costs a lookup.
constexpr std::size_t kMaxInputs = 4096;
constexpr std::size_t kMaxItemDataBytes = 1u << 20;
// Boxes, items, properties and references read from one file, each kind: a file of 64 MB could
// otherwise list millions, and their tables would cost far more than the photo.
constexpr std::size_t kMaxEntries = 65536;
constexpr std::size_t kMaxExtents = 32;

// Big-endian reads from b[pos, end) that turn bad, and stay so, at the first one past the end.
class Reader {
 public:
  Reader(std::string_view b, std::size_t pos, std::size_t end) : b_(b), pos_(pos), end_(std::min(end, b.size())) {}
  // A failed read returns 0 and jumps to the end, so callers can read several fields in a row and
  // test ok() once. Zero bytes is a valid width that yields 0 without moving; readLocations relies
  // on it for fields the file leaves out. Bytes 01 02 read as 0x0102, or 258.
  std::uint64_t u(int bytes) {
    if (bytes < 0 || bytes > 8 || pos_ + bytes > end_) {
      bad_ = true;
      pos_ = end_;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b_[pos_++]);
    return v;
  }
  std::string type() {
    const std::uint64_t v = u(4);
    return bad_ ? "" : std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                                   static_cast<char>(v & 0xFF)};
  }
  bool ok() const { return !bad_; }
  std::size_t pos() const { return pos_; }

 private:
  std::string_view b_;
  std::size_t pos_, end_;
  bool bad_ = false;
};

// Both offsets are absolute in the file, not relative to the parent: body is the first byte after
// the header, end is one past the last.
struct Box {
  std::string type;
  std::size_t body, end;
};

// The boxes in b[from, to), up to the first malformed one.
std::vector<Box> boxesIn(std::string_view b, std::size_t from, std::size_t to) {
  std::vector<Box> boxes;
  to = std::min(to, b.size());
  while (from + 8 <= to && boxes.size() < kMaxEntries) {
    Reader r(b, from, to);
    std::uint64_t size = r.u(4);
    const std::string type = r.type();
    // A size of 1 means the real size follows the type as 64 bits, which makes the header 16 bytes
    // instead of 8.
    if (size == 1) size = r.u(8);
    if (size == 0) size = to - from;  // to the end
    // A size smaller than its own header would keep the loop from advancing, and one larger than
    // the room left would let a child reach past its parent. With from 100 and to 200, a size of
    // 24 gives body 108 and end 124.
    if (!r.ok() || size < r.pos() - from || size > to - from) break;
    boxes.push_back({type, r.pos(), from + static_cast<std::size_t>(size)});
    from += static_cast<std::size_t>(size);
  }
  return boxes;
}

// The pointer leads into the vector passed in, so it is valid only while that vector lives
// unchanged.
const Box* find(const std::vector<Box>& boxes, const std::string& type) {
  for (const Box& box : boxes)
    if (box.type == type) return &box;
  return nullptr;
}

struct Item {
  std::string type;
  int method = 0;  // 0: file offsets, 1: offsets into idat; others are not read
  std::vector<std::pair<std::uint64_t, std::uint64_t>> extents;
  std::vector<int> properties;  // 1-based indices into the property boxes
};

// file is a view of the caller's string and the boxes are offsets into it, so a Meta must not
// outlive that string. An item known only from iloc or ipma is present with an empty type.
struct Meta {
  std::string_view file;
  std::map<std::uint32_t, Item> items;
  std::vector<Box> properties;
  std::multimap<std::uint32_t, std::uint32_t> inputs;  // dimg: derived item -> the items it is made of
  std::multimap<std::uint32_t, std::uint32_t> auxiliaries;  // auxl: image -> its alpha or depth item
  std::optional<Box> idat;
  std::optional<std::uint32_t> primary;  // the item pitm names
};

void readItemInfo(Meta& m, const Box& iinf) {
  Reader r(m.file, iinf.body, iinf.end);
  const int version = static_cast<int>(r.u(1));
  r.u(3);
  // The declared entry count is skipped; the infe boxes actually found drive the loop.
  r.u(version == 0 ? 2 : 4);
  for (const Box& infe : boxesIn(m.file, r.pos(), iinf.end)) {
    if (infe.type != "infe") continue;
    Reader e(m.file, infe.body, infe.end);
    const int v = static_cast<int>(e.u(1));
    e.u(3);
    if (v < 2) continue;  // the old form names no item type
    const std::uint32_t id = static_cast<std::uint32_t>(e.u(v == 2 ? 2 : 4));
    e.u(2);
    const std::string type = e.type();
    if (e.ok()) m.items[id].type = type;
  }
}

void readLocations(Meta& m, const Box& iloc) {
  Reader r(m.file, iloc.body, iloc.end);
  const int version = static_cast<int>(r.u(1));
  r.u(3);
  const int sizes = static_cast<int>(r.u(1)), more = static_cast<int>(r.u(1));
  // Each nibble is a field width in bytes: sizes 0x44 means 4-byte offsets and 4-byte lengths. A
  // width above 8 turns the reader bad, which ends the loops.
  const int offsetSize = sizes >> 4, lengthSize = sizes & 0xF, baseSize = more >> 4;
  const int indexSize = version == 1 || version == 2 ? more & 0xF : 0;
  const std::uint64_t count = std::min<std::uint64_t>(r.u(version < 2 ? 2 : 4), kMaxEntries);
  for (std::uint64_t i = 0; i < count && r.ok(); ++i) {
    const std::uint32_t id = static_cast<std::uint32_t>(r.u(version < 2 ? 2 : 4));
    const int method = version == 1 || version == 2 ? static_cast<int>(r.u(2) & 0xF) : 0;
    r.u(2);
    const std::uint64_t base = r.u(baseSize);
    const std::uint64_t extents = r.u(2);
    Item& item = m.items[id];
    item.method = method;
    // A second entry for the same item replaces the first instead of adding to its extents.
    item.extents.clear();
    if (extents > kMaxExtents) {  // as libheif, which refuses such an item; what follows is not read
      // With its extents cleared, the item yields empty data, so for a grid or overlay the field
      // reads in imageCanvas fail and there is no canvas.
      item.method = -1;
      return;
    }
    for (std::uint64_t e = 0; e < extents && r.ok(); ++e) {
      r.u(indexSize);
      const std::uint64_t offset = r.u(offsetSize), length = r.u(lengthSize);
      item.extents.emplace_back(base + offset, length);
    }
  }
}

void readReferences(Meta& m, const Box& iref) {
  Reader r(m.file, iref.body, iref.end);
  const int version = static_cast<int>(r.u(1));
  r.u(3);
  for (const Box& ref : boxesIn(m.file, r.pos(), iref.end)) {
    if (ref.type != "dimg" && ref.type != "auxl") continue;
    Reader e(m.file, ref.body, ref.end);
    const int idBytes = version == 0 ? 2 : 4;
    const std::uint32_t from = static_cast<std::uint32_t>(e.u(idBytes));
    const std::uint64_t count = e.u(2);
    for (std::uint64_t i = 0; i < count && e.ok(); ++i) {
      const std::uint32_t to = static_cast<std::uint32_t>(e.u(idBytes));
      if (!e.ok()) break;
      // The cap counts both maps together, as one reference box can list up to 65535 targets.
      if (m.inputs.size() + m.auxiliaries.size() >= kMaxEntries) return;
      // An auxl reference points from the auxiliary to its image and is stored the other way
      // round, so that heifCanvas can look it up by image: from 5 to 1 becomes 1 -> 5.
      if (ref.type == "dimg") m.inputs.emplace(from, to);
      else m.auxiliaries.emplace(to, from);
    }
  }
}

void readProperties(Meta& m, const Box& iprp) {
  const std::vector<Box> children = boxesIn(m.file, iprp.body, iprp.end);
  if (const Box* ipco = find(children, "ipco")) m.properties = boxesIn(m.file, ipco->body, ipco->end);
  const Box* ipma = find(children, "ipma");
  if (!ipma) return;
  Reader r(m.file, ipma->body, ipma->end);
  const int version = static_cast<int>(r.u(1));
  const std::uint64_t flags = r.u(3);
  const std::uint64_t entries = std::min<std::uint64_t>(r.u(4), kMaxEntries);
  for (std::uint64_t i = 0; i < entries && r.ok(); ++i) {
    const std::uint32_t id = static_cast<std::uint32_t>(r.u(version < 1 ? 2 : 4));
    const std::uint64_t count = r.u(1);
    for (std::uint64_t a = 0; a < count && r.ok(); ++a) {
      // Flag bit 0 selects two-byte entries. The top bit of an entry is a marker and not part of
      // the index, so both 0x83 and 0x8003 give index 3.
      const int index = (flags & 1) ? static_cast<int>(r.u(2) & 0x7FFF) : static_cast<int>(r.u(1) & 0x7F);
      std::vector<int>& properties = m.items[id].properties;
      if (r.ok() && properties.size() < 255) properties.push_back(index);
    }
  }
}

std::optional<Meta> readMeta(const std::string& file) {
  const std::vector<Box> top = boxesIn(file, 0, file.size());
  const Box* meta = find(top, "meta");
  if (!meta || meta->end - meta->body < 4) return std::nullopt;
  Meta m;
  m.file = file;
  // The first four bytes of the body are version and flags. The children may come in any order,
  // since each reader fills its own fields and creates item entries as needed.
  for (const Box& b : boxesIn(file, meta->body + 4, meta->end)) {
    if (b.type == "iinf") readItemInfo(m, b);
    else if (b.type == "iloc") readLocations(m, b);
    else if (b.type == "iref") readReferences(m, b);
    else if (b.type == "iprp") readProperties(m, b);
    else if (b.type == "idat") m.idat = b;
    else if (b.type == "pitm") {
      Reader r(file, b.body, b.end);
      const int version = static_cast<int>(r.u(1));
      r.u(3);
      const auto id = static_cast<std::uint32_t>(r.u(version == 0 ? 2 : 4));
      if (r.ok()) m.primary = id;
    }
  }
  return m;
}

// The first property of that type the item has.
const Box* propertyOf(const Meta& m, const Item& item, const std::string& type) {
  // Index 0 stands for no property and an index beyond the table matches nothing; both are passed
  // over. Index 3 reads m.properties[2].
  for (int index : item.properties)
    if (index >= 1 && static_cast<std::size_t>(index) <= m.properties.size() && m.properties[index - 1].type == type)
      return &m.properties[index - 1];
  return nullptr;
}

// The bytes of an item's data (a grid's or an overlay's description), if they are in the file.
std::optional<std::string> itemData(const Meta& m, const Item& item) {
  std::string data;
  for (const auto& [offset, length] : item.extents) {
    std::size_t from = 0, to = 0;
    if (item.method == 0) {
      from = 0;
      to = m.file.size();
    } else if (item.method == 1 && m.idat) {
      from = m.idat->body;
      to = m.idat->end;
    } else {
      return std::nullopt;
    }
    // Checked before the subtraction below, which would otherwise wrap round.
    if (offset > to - from) return std::nullopt;
    const std::uint64_t available = to - from - offset;
    // A zero length means the rest of the range. In an idat of 100 bytes, offset 92 leaves 8
    // available: lengths 0 and 8 both take 8, and 9 is refused.
    const std::uint64_t take = length == 0 ? available : length;
    if (take > available || data.size() + take > kMaxItemDataBytes) return std::nullopt;
    data.append(m.file.substr(from + static_cast<std::size_t>(offset), static_cast<std::size_t>(take)));
  }
  return data;
}

bool isDerived(const std::string& type) { return type == "grid" || type == "iovl" || type == "iden"; }

// Bytes a pixel of the coded planes takes, from the codec's configuration; 6 (16-bit 4:4:4) unknown.
double sampleBytesOf(const Meta& m, const Item& item) {
  auto bytes = [](int chroma, int bits) {
    const double planes[] = {1, 1.5, 2, 3};
    // Chroma 0 to 3 is monochrome, 4:2:0, 4:2:2 and 4:4:4. Samples deeper than 8 bits take two
    // bytes each, so 10-bit 4:2:0 costs 1.5 * 2 = 3.
    return planes[chroma & 3] * (bits > 8 ? 2 : 1);
  };
  if (const Box* hvcC = propertyOf(m, item, "hvcC"); hvcC && hvcC->end - hvcC->body >= 19) {
    // Byte 16 of the configuration holds the chroma format in its low two bits and byte 17 the
    // depth less 8: 0xFD 0xFA gives chroma 1 and 10 bits.
    Reader r(m.file, hvcC->body + 16, hvcC->end);
    const int chroma = static_cast<int>(r.u(1) & 3), depth = static_cast<int>(r.u(1) & 7) + 8;
    return bytes(chroma, depth);
  }
  if (const Box* av1C = propertyOf(m, item, "av1C"); av1C && av1C->end - av1C->body >= 3) {
    Reader r(m.file, av1C->body + 2, av1C->end);
    // 0x40 marks high depth and 0x20 twelve bits within it; 0x10 is monochrome, 0x08 and 0x04
    // halve the chroma across and down. So 0x0C is 8-bit 4:2:0, 1.5 bytes.
    const std::uint64_t f = r.u(1);
    const int depth = (f & 0x40) ? ((f & 0x20) ? 12 : 10) : 8;
    const int chroma = (f & 0x10) ? 0 : (f & 0x08) ? ((f & 0x04) ? 1 : 2) : 3;
    return bytes(chroma, depth);
  }
  return 6;
}

// The declared size and planes of a coded (not derived) image item.
std::optional<HeifCanvas> codedCanvas(const Meta& m, std::uint32_t id) {
  auto it = m.items.find(id);
  // Refusing derived items here keeps imageCanvas to one level of inputs, so references that form
  // a loop cannot recurse.
  if (it == m.items.end() || it->second.type.empty() || isDerived(it->second.type)) return std::nullopt;
  const Box* ispe = propertyOf(m, it->second, "ispe");
  if (!ispe) return std::nullopt;
  Reader r(m.file, ispe->body + 4, ispe->end);
  HeifCanvas c;
  c.width = static_cast<long long>(r.u(4));
  c.height = static_cast<long long>(r.u(4));
  if (!r.ok()) return std::nullopt;
  // Multiplied as double because two 32-bit sides can exceed what a long long holds.
  c.codedPixels = static_cast<double>(c.width) * c.height;
  c.sampleBytes = sampleBytesOf(m, it->second);
  return c;
}

// The canvas of an image item without its auxiliary images.
std::optional<HeifCanvas> imageCanvas(const Meta& m, std::uint32_t id) {
  auto it = m.items.find(id);
  if (it == m.items.end()) return std::nullopt;
  const std::string& type = it->second.type;
  if (!isDerived(type)) return codedCanvas(m, id);
  HeifCanvas c;
  c.codedPixels = 0;
  // The default of 6 would win every max below and hide what the inputs really take.
  c.sampleBytes = 0;
  const auto [first, last] = m.inputs.equal_range(id);
  std::size_t count = 0;
  for (auto in = first; in != last; ++in) {
    const auto input = codedCanvas(m, in->second);
    // One input without a size fails the whole item, since the total would come out too low. An
    // input referenced twice counts twice.
    if (!input || ++count > kMaxInputs) return std::nullopt;
    c.codedPixels += input->codedPixels;
    c.sampleBytes = std::max(c.sampleBytes, input->sampleBytes);
    if (type == "iden") {
      c.width = input->width;
      c.height = input->height;
    }
  }
  if (count == 0) return std::nullopt;
  if (type == "iden") return count == 1 ? std::optional(c) : std::nullopt;
  const auto data = itemData(m, it->second);
  if (!data) return std::nullopt;
  Reader r(*data, 0, data->size());
  r.u(1);
  // Flag bit 0 widens the two size fields to 32 bits. In a grid with flags 0, the bytes 0F C0 0B
  // D0 after rows and columns give 4032 x 3024.
  const int fieldBytes = (r.u(1) & 1) ? 4 : 2;
  if (type == "grid") r.u(2);      // rows and columns, less one each
  else r.u(8);                     // the overlay's fill colour, four 16-bit channels
  c.width = static_cast<long long>(r.u(fieldBytes));
  c.height = static_cast<long long>(r.u(fieldBytes));
  if (!r.ok()) return std::nullopt;
  return c;
}

}  // namespace

std::optional<HeifCanvas> heifCanvas(const std::string& file, std::uint32_t itemId) {
  const auto meta = readMeta(file);
  if (!meta) return std::nullopt;
  auto canvas = imageCanvas(*meta, itemId);
  if (!canvas) return std::nullopt;
  // libheif decodes an image's alpha with it, at the alpha item's own size.
  const auto [first, last] = meta->auxiliaries.equal_range(itemId);
  for (auto aux = first; aux != last; ++aux) {
    const auto alpha = imageCanvas(*meta, aux->second);
    // An auxiliary larger than the image on either side refuses the item, so the width and height
    // returned bound every picture counted here.
    if (!alpha || alpha->width > canvas->width || alpha->height > canvas->height) return std::nullopt;
    canvas->codedPixels += alpha->codedPixels;
  }
  return canvas;
}

std::optional<std::uint32_t> heifPrimaryItem(const std::string& file) {
  const auto meta = readMeta(file);
  return meta ? meta->primary : std::nullopt;
}

}  // namespace plat
