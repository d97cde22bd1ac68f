/*
 * Keeps lower-cased entries in a vector and, for each feature hash, the positions of the entries
 * that have it. A lookup builds an entry from the wanted organization, walks its features, and
 * compares in full only the entries under the rarest one. A hash collision costs an extra
 * comparison but cannot change the answer, because matches() has the last word.
 */
#include "cli/contacts/import/organization_index.h"

#include <algorithm>

#include "base/text.h"

namespace kinfolio::cli::import {
namespace {

constexpr size_t kPieceSize = 3;

std::optional<std::string> lowered(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  return text::to_lower(*value);
}

}  // namespace

OrganizationIndex::Entry::Entry(const Organization& organization)
    : name(text::to_lower(organization.name)),
      city(lowered(organization.city)),
      state(lowered(organization.state)) {}

bool OrganizationIndex::Entry::matches(const Entry& wanted) const {
  // An absent wanted city or state accepts anything, while a given one rejects an entry that has
  // none.
  return text::contains(name, wanted.name) && (!wanted.city || city == wanted.city) &&
         (!wanted.state || state == wanted.state);
}

std::vector<size_t> OrganizationIndex::Entry::features() const {
  const std::hash<std::string_view> hash;
  std::vector<size_t> found;
  if (city) found.push_back(hash(*city));
  if (state) found.push_back(hash(*state));
  // "Acme" gives "acm" and "cme"; a name under three bytes gives nothing. Adding on the left
  // avoids the wrap that a subtraction from a short size would cause.
  for (size_t at = 0; at + kPieceSize <= name.size(); ++at) {
    found.push_back(hash(std::string_view(name).substr(at, kPieceSize)));
  }
  return found;
}

void OrganizationIndex::add(const Organization& organization) {
  const auto position = static_cast<uint32_t>(entries_.size());
  for (const size_t feature : entries_.emplace_back(organization).features()) {
    std::vector<uint32_t>& positions = entries_by_feature_[feature];
    // "banana" yields "ana" twice. Positions only grow, so checking the last one is enough to keep
    // duplicates out.
    if (positions.empty() || positions.back() != position) positions.push_back(position);
  }
}

bool OrganizationIndex::has_match(const Organization& wanted) const {
  const Entry key(wanted);
  // Only the entries that share the rarest feature need a closer look.
  const std::vector<uint32_t>* fewest = nullptr;
  for (const size_t feature : key.features()) {
    const auto found = entries_by_feature_.find(feature);
    if (found == entries_by_feature_.end()) return false;
    if (fewest == nullptr || found->second.size() < fewest->size()) fewest = &found->second;
  }
  // Only a wanted name under three bytes, with neither city nor state, gets here, and it needs the
  // full scan.
  if (fewest == nullptr) {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.matches(key); });
  }
  return std::any_of(fewest->begin(), fewest->end(),
                     [&](uint32_t position) { return entries_[position].matches(key); });
}

}  // namespace kinfolio::cli::import
