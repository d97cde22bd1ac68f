#pragma once

#include <functional>
#include <initializer_list>
#include <span>

#include "base/enum_names.h"
#include "base/json.h"

/// Strict reading of records. A record type joins in with one function beside its declaration:
///
///   Result<void> read(const json::Value& value, Kill& kill) {
///     return json::read_record(value, "Kill", {json::optional("reason", kill.reason)});
///   }
namespace kinfolio::json {

/// "invalid type: <what `value` is>, expected <expected>", with its position.
Failure invalid_type(const Value& value, std::string_view expected);

/// The index of the one of `names` that the string `value` equals.
Result<size_t> read_variant(const Value& value, std::span<const char* const> names);

Result<void> read(const Value& value, std::string& text);
Result<void> read(const Value& value, bool& flag);
Result<void> read(const Value& value, int64_t& number);
Result<void> read(const Value& value, uint64_t& number);
Result<void> read(const Value& value, Value& anything);

template <NamedEnum Enum>
Result<void> read(const Value& value, Enum& choice) {
  choice = static_cast<Enum>(TRY(read_variant(value, names_of(choice))));
  return {};
}

/// Null reads as absent.
template <class T>
Result<void> read(const Value& value, std::optional<T>& target) {
  if (value.is_null()) return {};
  return read(value, target.emplace());
}

template <class T>
Result<void> read(const Value& value, std::vector<T>& list) {
  const auto* elements = value.get_if<Array>();
  if (elements == nullptr) return invalid_type(value, "a sequence");
  for (const Value& element : *elements) TRY(read(element, list.emplace_back()));
  return {};
}

struct Field {
  std::string_view key;
  bool is_required;
  std::function<Result<void>(const Value&)> read;
};

template <class T>
Field required(std::string_view key, T& target) {
  return {key, true, [&target](const Value& value) { return read(value, target); }};
}

/// When the key is missing, `target` keeps the value that it has.
template <class T>
Field optional(std::string_view key, T& target) {
  Field field = required(key, target);
  field.is_required = false;
  return field;
}

/// Reads an object, or an array of all the values in the order of `fields`. Unknown keys are
/// skipped. The failure is the first problem in the text, else the first missing field.
Result<void> read_record(const Value& value, std::string_view name,
                         std::initializer_list<Field> fields);

template <class T>
Result<T> parse_as(std::string_view text) {
  const Value value = TRY(parse(text));
  T target{};
  TRY(read(value, target));
  return target;
}

}  // namespace kinfolio::json
