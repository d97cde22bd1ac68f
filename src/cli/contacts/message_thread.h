#pragma once

#include "cli/ui/screen.h"
#include "db/database.h"

namespace kinfolio::cli::show {

/// The conversation with one contact, from which texts and e-mails are written.
Result<ui::Exit> show_messages_screen(Database& db, const ContactDetail& detail);

}  // namespace kinfolio::cli::show
