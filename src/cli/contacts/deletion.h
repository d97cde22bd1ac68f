#pragma once

#include <optional>

#include "db/database.h"

namespace kinfolio::cli::deletion {

/// Whether a deletion in the system's address book is reported when it succeeds.
enum class AddressBookReport { Quiet, Announced };

/// Asks, then deletes the person from the system's address book and from the store. Gives what was
/// taken from the store: nothing when the user said no, or when the person was gone already.
Result<std::optional<PersonSnapshot>> confirm_and_delete(Database& db, const Person& person,
                                                         AddressBookReport report);

/// The same, and then offers to undo it, which restores the store but not the address book.
Result<void> delete_with_undo(Database& db, const Person& person, AddressBookReport report);

}  // namespace kinfolio::cli::deletion
