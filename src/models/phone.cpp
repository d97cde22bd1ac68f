/*
 * Turns text into a phone type and builds new phones; `create` takes no type or primary flag, so a
 * caller sets those afterwards.
 */
#include "models/phone.h"

#include "base/text.h"

namespace kinfolio {

PhoneType parse_phone_type(std::string_view text) {
  return from_name<PhoneType>(text::to_lower(text)).value_or(PhoneType::Mobile);
}

Phone Phone::create(Uuid person_id, std::string phone_number) {
  return {.id = Uuid::random(), .person_id = person_id, .phone_number = std::move(phone_number)};
}

}  // namespace kinfolio
