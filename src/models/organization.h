#pragma once

#include <optional>
#include <string>

#include "base/uuid.h"

namespace kinfolio {

struct Organization {
  Uuid id;
  std::string name;
  std::optional<std::string> org_type;
  std::optional<std::string> industry;
  std::optional<std::string> website;
  std::optional<std::string> city;
  std::optional<std::string> state;
  std::optional<std::string> country;

  bool operator==(const Organization&) const = default;
};

/// A person's link to an organization.
struct PersonOrganization {
  Uuid id;
  Uuid person_id;
  Uuid organization_id;
  std::optional<std::string> title;
  std::optional<std::string> department;
  std::string relationship_type = "employee";
  std::optional<std::string> start_date;
  std::optional<std::string> end_date;
  bool is_current = true;
  bool is_primary = false;

  /// A current employment with a new identifier.
  static PersonOrganization create(Uuid person_id, Uuid organization_id) {
    return {.id = Uuid::random(), .person_id = person_id, .organization_id = organization_id};
  }

  bool operator==(const PersonOrganization&) const = default;
};

/// A link together with the organization that it leads to.
struct Affiliation {
  PersonOrganization link;
  Organization organization;

  bool operator==(const Affiliation&) const = default;
};

}  // namespace kinfolio
