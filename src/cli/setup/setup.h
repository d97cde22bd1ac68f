#pragma once

#include "cli/email/google_auth.h"
#include "db/database.h"

namespace kinfolio::cli::setup {

/// The screen on which Mail, Google and the AI service are connected.
Result<void> run_setup(Database& db, const google_auth::GoogleEndpoints& endpoints = {});

}  // namespace kinfolio::cli::setup
