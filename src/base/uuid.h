#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kinfolio {

/// A 128-bit identifier. Identifiers sort as their texts do.
struct Uuid {
  std::array<uint8_t, 16> bytes{};

  /// A new identifier of version 4.
  static Uuid random();
  /// Reads the hyphenated, plain, braced and URN forms, in either letter case.
  static std::optional<Uuid> parse(std::string_view text);

  /// 36 characters, hyphenated, in lower case.
  std::string to_string() const;

  bool operator==(const Uuid&) const = default;
  std::strong_ordering operator<=>(const Uuid& other) const {
    return std::memcmp(bytes.data(), other.bytes.data(), bytes.size()) <=> 0;
  }
};

}  // namespace kinfolio

template <>
struct std::hash<kinfolio::Uuid> {
  size_t operator()(const kinfolio::Uuid& id) const {
    return std::hash<std::string_view>{}(
        {reinterpret_cast<const char*>(id.bytes.data()), id.bytes.size()});
  }
};
