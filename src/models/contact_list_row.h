#pragma once

#include <optional>
#include <string>

#include "base/uuid.h"

namespace kinfolio {

/// One row of the contact table.
struct ContactListRow {
  Uuid id;
  std::string name;
  std::optional<std::string> org_line;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> location;

  bool operator==(const ContactListRow&) const = default;
};

/// What a picker shows beside a person's name.
struct DisplayInfo {
  std::optional<std::string> primary_email;
  std::optional<std::string> location;

  bool operator==(const DisplayInfo&) const = default;
};

}  // namespace kinfolio
