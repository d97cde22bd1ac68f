/*
 * Holds a tag as plain data, without a reference to any person.
 */
#pragma once

#include <optional>
#include <string>

#include "base/uuid.h"

namespace kinfolio {

struct Tag {
  Uuid id;
  std::string name;
  std::optional<std::string> color;

  bool operator==(const Tag&) const = default;
};

}  // namespace kinfolio
