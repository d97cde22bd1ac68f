/*
 * Reads JSON text into a tree of values and writes such a tree back as compact text. For reading,
 * the library's parser sends events to a builder, which keeps a stack of open containers and puts
 * each finished value into the innermost one, or makes it the root. Positions for error messages
 * come from a byte count that the parser's iterator advances as it reads. Writing visits the tree
 * recursively and settles repeated keys on the way, by the same last-one-wins rule as lookup.
 */
#include "base/json.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "base/text.h"

namespace kinfolio::json {
namespace {

// Writing and destroying a value recurse as deep as it is nested, so this limit also bounds their
// use of the stack for parsed values.
constexpr size_t kMaxDepth = 128;

/// Feeds the parser and leaves a note of how far it has read, which its events do not tell.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The parser copies its iterators, so the count lives outside them and all copies share it. It
  // must outlive them.
  TrackingIterator(const char* at, size_t& bytes_read) : at_(at), bytes_read_(&bytes_read) {}

  reference operator*() const { return *at_; }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }
  TrackingIterator& operator++() {
    ++at_;
    // The parser steps on as soon as it has fetched a byte, so the count includes the byte it is
    // looking at.
    ++*bytes_read_;
    return *this;
  }

 private:
  const char* at_;
  size_t* bytes_read_;
};

/// Builds a `Value` from the parser's events.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TreeBuilder(std::string_view text) : text_(text) {}

  Result<Value> build() {
    // The parser takes a NUL for the end of the text, so cut there and report it as what follows.
    const std::string_view readable = text_.substr(0, text_.find('\0'));
    const TrackingIterator first(readable.data(), bytes_read_);
    const TrackingIterator last(readable.data() + readable.size(), bytes_read_);
    // A refused event or a syntax error makes this false, with the reason already in `problem_`.
    if (!nlohmann::json::sax_parse(first, last, this)) {
      return fail_at(position_at(bytes_read_), problem_);
    }
    if (readable.size() < text_.size()) {
      // The added 1 counts the NUL itself: for a `1` followed by a NUL, the failure is at column
      // 2.
      return fail_at(position_at(readable.size() + 1), "trailing characters");
    }
    // Success means that one whole value was read, so `root_` is set.
    return std::move(*root_);
  }

  bool null() override { return finish(nullptr); }
  bool boolean(bool flag) override { return finish(flag); }
  bool number_integer(int64_t number) override { return finish_number(number); }
  bool number_unsigned(uint64_t number) override { return finish_number(number); }
  bool number_float(double number, const std::string&) override { return finish_number(number); }
  bool string(std::string& text) override { return finish(std::move(text)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(size_t) override { return open(Object()); }
  bool start_array(size_t) override { return open(Array()); }
  bool end_object() override { return close<Object>(); }
  bool end_array() override { return close<Array>(); }

  bool key(std::string& name) override {
    open_.back().key = std::move(name);
    // This event comes before the colon is read, so the count stands just after the closing quote.
    // The position is kept because a duplicate field is reported at its key.
    open_.back().key_end = position_at(bytes_read_);
    return true;
  }

  /// The library's own wording quotes the input, which may hold a secret.
  bool parse_error(size_t offset, const std::string&, const nlohmann::json::exception&) override {
    // The root is set only once the whole value is finished, so an error after that is about what
    // follows it.
    if (root_) {
      problem_ = "trailing characters";
    } else if (offset > text_.size()) {
      problem_ = "EOF while parsing a value";
    } else {
      // With no container open, the text did not begin with a value, as in `x`. Inside one, as in
      // `{"a" 1}`, the structure is at fault.
      problem_ = open_.empty() ? "expected value" : "invalid syntax";
    }
    return false;
  }

 private:
  /// An object or array whose end has not been read yet.
  struct Container {
    std::variant<Object, Array> content;
    // The key that waits for its value. A nested container has its own entry on the stack, so its
    // keys do not overwrite this one.
    std::string key;
    Position key_end;
  };

  bool open(std::variant<Object, Array> content) {
    // Checked before the push, so 128 nested containers are accepted and the next one is refused.
    if (open_.size() == kMaxDepth) {
      problem_ = "recursion limit exceeded";
      return false;
    }
    open_.push_back({.content = std::move(content)});
    return true;
  }

  template <class Content>
  bool close() {
    // The content must be moved out before the pop destroys it, and the pop must come before
    // `finish`, which would otherwise look for the parent in the container just closed. The parser
    // pairs the brackets, so the variant holds `Content`.
    Value value(std::get<Content>(std::move(open_.back().content)));
    open_.pop_back();
    return finish(std::move(value));
  }

  /// The parser reads one byte beyond a number to find its end.
  bool finish_number(Value number) {
    // A JSON number ends in a digit, so any other last byte lies beyond it. In `12,` three bytes
    // are read and the number ends at 2; in a bare `12` nothing follows, and it also ends at 2.
    const bool read_beyond = !text::is_digit(text_[bytes_read_ - 1]);
    return finish_at(std::move(number), bytes_read_ - (read_beyond ? 1 : 0));
  }

  bool finish(Value value) { return finish_at(std::move(value), bytes_read_); }

  bool finish_at(Value value, size_t offset) {
    value.end = position_at(offset);
    // Without an open container this is the root. Otherwise the value joins the array, or goes
    // into the object under the key read last.
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (auto* array = std::get_if<Array>(&open_.back().content)) {
      array->push_back(std::move(value));
    } else {
      Container& parent = open_.back();
      std::get<Object>(parent.content).add(parent.key, std::move(value), parent.key_end);
    }
    return true;
  }

  /// Offsets only grow, so lines are counted once.
  Position position_at(size_t offset) {
    for (; counted_ < offset; ++counted_) {
      position_ = text_[counted_] == '\n' ? Position{position_.line + 1, 0}
                                          : Position{position_.line, position_.column + 1};
    }
    return position_;
  }

  std::string_view text_;
  size_t bytes_read_ = 0;
  size_t counted_ = 0;
  Position position_;
  std::vector<Container> open_;
  std::optional<Value> root_;
  std::string problem_;
};

/// Appends the text of a value. The library writes the leaves; its own ordered objects would
/// search all earlier keys for each one added, and an agent chooses how many there are.
struct Writer {
  KeyOrder order;
  std::string text;

  void operator()(const auto& leaf) {
    // With `replace`, invalid UTF-8 in a string becomes the replacement character, where the
    // default would throw. The library writes a number that is not finite as `null`.
    text += nlohmann::json(leaf).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  void operator()(const Array& elements) {
    text += '[';
    for (const Value& element : elements) {
      // Elements are compared by address, since equal values may occur twice. An empty array never
      // gets here, so `front` is valid.
      if (&element != &elements.front()) text += ',';
      std::visit(*this, element.content());
    }
    text += ']';
  }

  void operator()(const Object& object) {
    const std::vector<const Member*> members = distinct_members(object);
    text += '{';
    for (const Member* member : members) {
      if (member != members.front()) text += ',';
      (*this)(member->key);
      text += ':';
      std::visit(*this, member->value.content());
    }
    text += '}';
  }

  // Later members overwrite earlier ones in the map, which leaves the last of each key, in key
  // order. For `{"a":1,"b":2,"a":3}`, sorted order writes `a` as 3 and then `b`; given order
  // writes `b` first, because the surviving `a` stands last. The pointers borrow from `object`,
  // which must not change meanwhile.
  std::vector<const Member*> distinct_members(const Object& object) const {
    std::map<std::string_view, const Member*> last_by_key;
    for (const Member& member : object.members()) last_by_key[member.key] = &member;
    std::vector<const Member*> members;
    members.reserve(last_by_key.size());
    for (const auto& [key, member] : last_by_key) members.push_back(member);
    // Members lie in one array, so their addresses give their order.
    if (order == KeyOrder::AsGiven) std::sort(members.begin(), members.end());
    return members;
  }
};

}  // namespace

Object::Object() = default;
Object::Object(const Object&) = default;
Object::Object(Object&&) noexcept = default;
Object& Object::operator=(const Object&) = default;
Object& Object::operator=(Object&&) noexcept = default;
Object::~Object() = default;

// Does not look for an earlier member with the same key. A later `add` may move the members, so
// pointers from `find` do not outlast it.
Object& Object::add(std::string_view key, Value value, Position key_end) {
  members_.push_back({std::string(key), std::move(value), key_end});
  return *this;
}

// Searches from the back, so the last of a repeated key wins. The search is linear in the number
// of members.
const Value* Object::find(std::string_view key) const {
  const auto found = std::find_if(members_.rbegin(), members_.rend(),
                                  [&](const Member& member) { return member.key == key; });
  return found == members_.rend() ? nullptr : &found->value;
}

const Value* Value::find(std::string_view key) const {
  const auto* object = get_if<Object>();
  return object != nullptr ? object->find(key) : nullptr;
}

// A missing key, a value that is no object and a member that is no string all give an empty
// result. The text returned is a copy.
std::optional<std::string> Value::find_text(std::string_view key) const {
  const Value* member = find(key);
  const std::string* text = member != nullptr ? member->get_if<std::string>() : nullptr;
  if (text == nullptr) return std::nullopt;
  return *text;
}

// The tree owns copies of its strings, so `text` may go away afterwards.
Result<Value> parse(std::string_view text) { return TreeBuilder(text).build(); }

Failure fail_at(Position position, std::string_view message) {
  return fail("{} at line {} column {}", message, position.line, position.column);
}

std::string write(const Value& value, KeyOrder order) {
  Writer writer{.order = order};
  // The visitor is passed as an lvalue, so the nested visits all append to this one `text`.
  std::visit(writer, value.content());
  return std::move(writer.text);
}

}  // namespace kinfolio::json
