#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/time.h"
#include "base/uuid.h"

namespace kinfolio {

enum class PrivacyLevel { Personal, Pii, Delegable };
constexpr auto names_of(PrivacyLevel) { return std::array{"personal", "pii", "delegable"}; }
/// The exact name; anything else is personal.
PrivacyLevel parse_privacy_level(std::string_view text);

/// Quadrants run from 1, the most pressing, to this one.
inline constexpr uint8_t kLastQuadrant = 4;

struct Task {
  Uuid id;
  std::string title;
  std::optional<std::string> description;
  uint8_t quadrant = kLastQuadrant;
  std::optional<Timestamp> deadline;
  std::optional<Timestamp> completed_at;
  std::optional<Uuid> person_id;
  std::optional<Uuid> parent_id;
  PrivacyLevel privacy_level = PrivacyLevel::Personal;
  Timestamp created_at;
  Timestamp updated_at;

  /// An open task with a new identifier, created now.
  static Task create(std::string title);

  bool operator==(const Task&) const = default;
};

}  // namespace kinfolio
