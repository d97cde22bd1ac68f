#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "models/organization.h"

namespace kinfolio::cli::import {

/// Tells whether `Database::search_organizations_by_name` would find anything, without the scan of
/// the whole table that a search for part of a name costs there.
class OrganizationIndex {
 public:
  void add(const Organization& organization);
  /// Whether a name contains that of `wanted`, in its city and its state as far as it has them.
  /// Letter case does not count.
  bool has_match(const Organization& wanted) const;

 private:
  /// In lower case.
  struct Entry {
    explicit Entry(const Organization& organization);
    bool matches(const Entry& wanted) const;
    /// Hashes of the city, the state and every three bytes of the name. An entry has all the
    /// features of anything that it matches.
    std::vector<size_t> features() const;

    std::string name;
    std::optional<std::string> city;
    std::optional<std::string> state;
  };

  std::vector<Entry> entries_;
  std::unordered_map<size_t, std::vector<uint32_t>> entries_by_feature_;
};

}  // namespace kinfolio::cli::import
