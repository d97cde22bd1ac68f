#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "models/person.h"

namespace kinfolio::cli::sync::macos {

/// The address book's member in a person's `external_ids`.
inline constexpr std::string_view kAppleSource = "apple";

/// The person's identifier in the system's address book, when they came from there.
std::optional<std::string> get_apple_id(const Person& person);

/// Succeeds also when the contact is gone already.
Result<void> delete_from_macos_contacts(const std::string& identifier);

struct BatchDeletion {
  size_t removed = 0;
  size_t not_found = 0;
};

Result<BatchDeletion> delete_from_macos_contacts_batch(const std::vector<std::string>& identifiers);

}  // namespace kinfolio::cli::sync::macos
