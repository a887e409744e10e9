// decodeJson: a tree built in one pass over the text, whatever its shape.
//
// The library's own tree building is quadratic twice over for ordered objects: every member is
// looked up by walking the members before it, and with a callback (the depth limit) every closing
// container walks its parent's children looking for discarded values. A megabyte of `{"k1":{},...}`
// or `[{},{},...]` then takes minutes. Here the library only tokenises (its SAX parser keeps its
// own stack, so depth costs no recursion) and the tree is built with an index of each open
// object's keys.

#include <cerrno>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/system/atomic_file.h"
#include "platform/system/json_store.h"

namespace plat {

namespace {

class TreeBuilder {
 public:
  explicit TreeBuilder(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool v) { return add(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return add(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return add(Json(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return add(Json(v)); }
  bool string(std::string& v) { return add(Json(std::move(v))); }
  bool binary(Json::binary_t&) { return false; }  // never produced from JSON text
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(std::string& k) {
    open_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception&) {
    errorAt_ = position;
    return false;
  }

  bool done() const { return open_.empty() && hasRoot_; }
  Json take() { return std::move(root_); }
  // Why a text of that many bytes was refused, once parsing stopped short. The library counts
  // the bytes it has read, the one it stopped at included (one past the end for a text cut short).
  Failure refusal(std::size_t textBytes) const {
    if (tooDeep_) return {"nested deeper than " + std::to_string(maxDepth_) + " levels", EILSEQ};
    if (errorAt_ > textBytes) return {"invalid JSON: the text ends too soon", EILSEQ};
    return {"invalid JSON at byte " + std::to_string(errorAt_), EILSEQ};
  }

 private:
  struct Open {
    Json* container;
    std::string key;                                  // the member whose value comes next
    std::unordered_map<std::string, std::size_t> at;  // member name -> its place, for objects
  };

  // Puts v where the text has it; the place it landed, or nullptr when the tree is full.
  Json* place(Json v) {
    if (open_.empty()) {
      if (hasRoot_) return nullptr;
      hasRoot_ = true;
      root_ = std::move(v);
      return &root_;
    }
    Open& o = open_.back();
    if (o.container->is_array()) {
      auto& items = o.container->get_ref<Json::array_t&>();
      items.push_back(std::move(v));
      return &items.back();
    }
    auto& members = o.container->get_ref<Json::object_t&>();
    // A repeated name keeps its first place and takes the last value, as the library's own parser does.
    auto [it, fresh] = o.at.try_emplace(o.key, members.size());
    if (!fresh) return &((members.begin() + static_cast<std::ptrdiff_t>(it->second))->second = std::move(v));
    members.Container::emplace_back(std::move(o.key), std::move(v));
    return &members.back().second;
  }

  bool add(Json v) { return place(std::move(v)) != nullptr; }

  bool open(Json container) {
    if (static_cast<int>(open_.size()) + 1 > maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    Json* at = place(std::move(container));
    if (!at) return false;
    // The new container is its parent's last child until it closes: nothing is added beside it
    // meanwhile, so this pointer stays good.
    open_.push_back({at, {}, {}});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  int maxDepth_;
  Json root_;
  bool hasRoot_ = false;
  bool tooDeep_ = false;
  std::size_t errorAt_ = 0;
  std::vector<Open> open_;
};

}  // namespace

Result<Json> decodeJson(const std::string& text, int maxDepth) {
  if (text.size() > JsonStore::kMaxBytes) return Failure{"larger than " + sizeText(JsonStore::kMaxBytes), EFBIG};
  TreeBuilder builder(maxDepth);
  try {
    if (!Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true) || !builder.done())
      return builder.refusal(text.size());
  } catch (const std::exception& e) {  // the library's, for what its SAX interface does not hand over
    return Failure{e.what(), EILSEQ};
  }
  return builder.take();
}

}  // namespace plat
