/*
 * Reads privacy levels and builds new tasks, whose two timestamps share one clock reading and so
 * start out equal.
 */
#include "models/task.h"

namespace kinfolio {

PrivacyLevel parse_privacy_level(std::string_view text) {
  return from_name<PrivacyLevel>(text).value_or(PrivacyLevel::Personal);
}

Task Task::create(std::string title) {
  const Timestamp now = Timestamp::now();
  return {.id = Uuid::random(), .title = std::move(title), .created_at = now, .updated_at = now};
}

}  // namespace kinfolio
