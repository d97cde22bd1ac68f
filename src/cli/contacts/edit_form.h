#pragma once

#include "db/database.h"

namespace kinfolio::cli::list {

/// Asks about everything that can be changed about a contact, and stores the changes at the end.
/// Only the photo is stored as soon as it is chosen.
Result<void> handle_edit_all(Database& db, const ContactDetail& detail);

/// The same for the notes alone.
Result<void> handle_notes(Database& db, const ContactDetail& detail);

}  // namespace kinfolio::cli::list
