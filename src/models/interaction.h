#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/time.h"
#include "base/uuid.h"

namespace kinfolio {

enum class InteractionType { Unspecified, Call, Email, Meeting, Text, Social, Other };
constexpr auto names_of(InteractionType) {
  return std::array{"unspecified", "call", "email", "meeting", "text", "social", "other"};
}
/// The name in any letter case, with "sms" for text; anything else is unspecified.
InteractionType parse_interaction_type(std::string_view text);

struct Interaction {
  Uuid id;
  Uuid person_id;
  InteractionType interaction_type = InteractionType::Unspecified;
  Timestamp occurred_at;
  std::optional<std::string> summary;
  std::optional<std::string> notes;
  std::optional<std::string> sentiment;

  bool operator==(const Interaction&) const = default;
};

}  // namespace kinfolio
