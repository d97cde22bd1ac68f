#pragma once

#include "db/database.h"

namespace kinfolio::cli::show {

enum class Written { Sent, Nothing };

// Each leads the user through one message to a contact. A failed send is shown, and is no error.
// A contact who cannot be reached that way gives `Written::Nothing` at once.

Result<Written> write_text(const ContactDetail& detail);
Result<Written> write_email(Database& db, const ContactDetail& detail);

/// Where a text goes: to the first phone number, else to the first e-mail address.
std::optional<std::string> get_send_address(const ContactDetail& detail);

}  // namespace kinfolio::cli::show
