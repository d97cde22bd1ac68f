#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kinfolio {

/// An enumeration that has texts declares, beside itself, a function `names_of(TheEnum)` that
/// returns an array of them in the order of its values.
template <class Enum>
concept NamedEnum = requires(Enum value) {
  names_of(value);
};

template <NamedEnum Enum>
constexpr std::string_view name_of(Enum value) {
  return names_of(value)[static_cast<size_t>(value)];
}

/// The value whose name is exactly `name`.
template <NamedEnum Enum>
constexpr std::optional<Enum> from_name(std::string_view name) {
  const auto names = names_of(Enum{});
  for (size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

}  // namespace kinfolio
