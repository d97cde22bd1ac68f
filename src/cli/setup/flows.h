#pragma once

#include "cli/email/google_auth.h"
#include "db/database.h"

namespace kinfolio::cli::setup {

// mail_flow.cpp
Result<void> setup_mail(Database& db);

// google_flow.cpp
Result<void> setup_google(Database& db, const google_auth::GoogleEndpoints& endpoints);

// ai_flow.cpp
Result<void> setup_ai(Database& db);

// signature.cpp
Result<void> setup_signature(Database& db);
/// The line by which a summary tells that there is a signature; empty when there is none.
Result<std::string> signature_summary(Database& db);

}  // namespace kinfolio::cli::setup
