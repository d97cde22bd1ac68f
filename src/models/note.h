/*
 * Holds a note as plain data, tied to its person only by `person_id`; it is unpinned by default.
 */
#pragma once

#include <optional>
#include <string>

#include "base/time.h"
#include "base/uuid.h"

namespace kinfolio {

struct Note {
  Uuid id;
  Uuid person_id;
  std::string content;
  std::optional<std::string> note_type;
  bool is_pinned = false;
  Timestamp created_at;

  bool operator==(const Note&) const = default;
};

}  // namespace kinfolio
