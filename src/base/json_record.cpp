/*
 * Turns parsed JSON values into typed fields and words the failures for whoever sent the text.
 * `read_record` matches an object's members, or an array's elements, to a list of fields, and each
 * field's own `read` fills its target. Targets are written as reading goes on, so after a failure
 * some may already hold new values.
 */
#include "base/json_record.h"

#include <algorithm>

#include "base/text.h"

namespace kinfolio::json {
namespace {

// Scalars are quoted by writing them as JSON, so a string appears with its quotes and escapes.
// After the other tests only the two integer types are left, and both are worded alike.
std::string describe(const Value& value) {
  if (value.is_null()) return "null";
  if (value.get_if<Array>() != nullptr) return "sequence";
  if (value.get_if<Object>() != nullptr) return "map";
  if (value.get_if<std::string>() != nullptr) return fmt::format("string {}", write(value));
  if (value.get_if<bool>() != nullptr) return fmt::format("boolean `{}`", write(value));
  if (value.get_if<double>() != nullptr) return fmt::format("floating point `{}`", write(value));
  return fmt::format("integer `{}`", write(value));
}

// Two names give "`a` or `b`"; three give "one of `a`, `b`, `c`".
std::string list_choices(std::span<const char* const> names) {
  std::vector<std::string> quoted;
  for (const char* name : names) quoted.push_back(fmt::format("`{}`", name));
  if (quoted.size() <= 2) return text::join(quoted, " or ");
  return "one of " + text::join(quoted, ", ");
}

// Nothing is converted: `1.0` is held as a double, so it is refused where an integer is expected.
// On a failure `target` stays as it was.
template <class T>
Result<void> read_exactly(const Value& value, T& target, std::string_view expected) {
  const T* content = value.get_if<T>();
  if (content == nullptr) return invalid_type(value, expected);
  target = *content;
  return {};
}

// Goes through the members in the order of the text, so the first bad value or repeated known key
// there is the one reported.
Result<void> read_members(const Object& object, Position end, std::span<const Field> fields) {
  std::vector<bool> seen(fields.size());
  for (const Member& member : object.members()) {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const Field& known) { return known.key == member.key; });
    // Unknown keys are passed over before the check for duplicates, so they may also repeat.
    if (field == fields.end()) continue;
    const auto index = static_cast<size_t>(field - fields.begin());
    if (seen[index])
      return fail_at(member.key_end, fmt::format("duplicate field `{}`", member.key));
    seen[index] = true;
    TRY(field->read(member.value));
  }
  // Runs only after every member has been read, so a bad value is reported before a missing field.
  // With several missing, the first in `fields` is named, at the end of the object.
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].is_required && !seen[i]) {
      return fail_at(end, fmt::format("missing field `{}`", fields[i].key));
    }
  }
  return {};
}

}  // namespace

Failure invalid_type(const Value& value, std::string_view expected) {
  return fail_at(value.end,
                 fmt::format("invalid type: {}, expected {}", describe(value), expected));
}

Result<size_t> read_variant(const Value& value, std::span<const char* const> names) {
  const auto* name = value.get_if<std::string>();
  if (name == nullptr) return invalid_type(value, "variant identifier");
  const auto found = std::find(names.begin(), names.end(), *name);
  if (found != names.end()) return static_cast<size_t>(found - names.begin());
  return fail_at(value.end,
                 fmt::format("unknown variant `{}`, expected {}", *name, list_choices(names)));
}

Result<void> read(const Value& value, std::string& text) {
  return read_exactly(value, text, "a string");
}

Result<void> read(const Value& value, bool& flag) { return read_exactly(value, flag, "a boolean"); }

Result<void> read(const Value& value, int64_t& number) {
  return read_exactly(value, number, "an integer");
}

Result<void> read(const Value& value, uint64_t& number) {
  // A whole number that fits an `int64_t` is stored as one, so 5 arrives here as signed and only
  // larger numbers as unsigned. A negative one goes to `read_exactly`, which finds no `uint64_t`
  // and words the failure.
  const auto* small = value.get_if<int64_t>();
  if (small == nullptr || *small < 0) return read_exactly(value, number, "an unsigned integer");
  number = static_cast<uint64_t>(*small);
  return {};
}

Result<void> read(const Value& value, Value& anything) {
  anything = value;
  return {};
}

Result<void> read_record(const Value& value, std::string_view name,
                         std::initializer_list<Field> fields) {
  if (const auto* object = value.get_if<Object>()) return read_members(*object, value.end, fields);

  const auto* elements = value.get_if<Array>();
  if (elements == nullptr) return invalid_type(value, fmt::format("struct {}", name));
  // In an array position alone names a field, so optional ones need an element too. Equal lengths
  // also keep `element` from running past the end below.
  if (elements->size() != fields.size()) {
    return fail_at(value.end,
                   fmt::format("invalid length {}, expected struct {} with {} element{}",
                               elements->size(), name, fields.size(), text::plural(fields.size())));
  }
  auto element = elements->begin();
  for (const Field& field : fields) TRY(field.read(*element++));
  return {};
}

}  // namespace kinfolio::json
