#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"

/// JSON values, read strictly and written compactly. `json_record.h` reads records from them.
namespace kinfolio::json {

/// Where a key or a value ends in the text that it was read from.
struct Position {
  uint32_t line = 1;
  uint32_t column = 0;
};

class Value;
struct Member;
using Array = std::vector<Value>;

/// Members stay in the order in which they were added or read, repeated keys included.
class Object {
 public:
  // Defined in the source file, because `Member` is not complete yet.
  Object();
  Object(const Object&);
  Object(Object&&) noexcept;
  Object& operator=(const Object&);
  Object& operator=(Object&&) noexcept;
  ~Object();

  Object& add(std::string_view key, Value value, Position key_end = {});

  template <class T>
  Object& add_if_present(std::string_view key, const std::optional<T>& value);

  /// The last member with that key, or null.
  const Value* find(std::string_view key) const;
  const std::vector<Member>& members() const { return members_; }

 private:
  std::vector<Member> members_;
};

class Value {
 public:
  /// A whole number is an `int64_t` whenever it fits one.
  using Content =
      std::variant<std::nullptr_t, bool, int64_t, uint64_t, double, std::string, Array, Object>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool flag) : content_(flag) {}
  Value(double number) : content_(number) {}
  Value(const char* text) : content_(std::string(text)) {}
  Value(std::string_view text) : content_(std::string(text)) {}
  Value(std::string text) : content_(std::move(text)) {}
  Value(const std::vector<std::string>& texts) : content_(Array(texts.begin(), texts.end())) {}
  Value(Array elements) : content_(std::move(elements)) {}
  Value(Object object) : content_(std::move(object)) {}

  template <std::integral Integer>
  Value(Integer number) : content_(static_cast<int64_t>(number)) {
    if (!std::in_range<int64_t>(number)) content_ = static_cast<uint64_t>(number);
  }

  /// The content when it is a `T`, else null.
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&content_);
  }
  bool is_null() const { return std::holds_alternative<std::nullptr_t>(content_); }
  const Content& content() const { return content_; }

  /// The member of an object; null when it is missing or this is no object.
  const Value* find(std::string_view key) const;
  /// The same, for a member that is a string.
  std::optional<std::string> find_text(std::string_view key) const;

  Position end;

 private:
  Content content_;
};

struct Member {
  std::string key;
  Value value;
  Position key_end;
};

template <class T>
Object& Object::add_if_present(std::string_view key, const std::optional<T>& value) {
  return value ? add(key, *value) : *this;
}

/// One value and nothing but white space around it, in valid UTF-8, nested at most 128 deep.
Result<Value> parse(std::string_view text);

/// "<message> at line <line> column <column>", as every reading failure is worded.
Failure fail_at(Position position, std::string_view message);

enum class KeyOrder { AsGiven, Sorted };

/// Compact text. Of a repeated key, the last value is written.
std::string write(const Value& value, KeyOrder order = KeyOrder::AsGiven);

}  // namespace kinfolio::json
