/*
 * Turns text into an interaction type; "sms" is not among the listed names, so it is matched
 * before the lookup.
 */
#include "models/interaction.h"

#include "base/text.h"

namespace kinfolio {

InteractionType parse_interaction_type(std::string_view text) {
  const std::string name = text::to_lower(text);
  if (name == "sms") return InteractionType::Text;
  return from_name<InteractionType>(name).value_or(InteractionType::Unspecified);
}

}  // namespace kinfolio
