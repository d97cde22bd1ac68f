#pragma once

#include <string_view>

#include "cli/email/google_auth.h"

namespace kinfolio::cli::email {

/// Sends one plain-text message through the Google account that is signed in.
Result<void> send_email_via_gmail(Database& db, std::string_view from, std::string_view to,
                                  std::string_view subject, std::string_view body,
                                  const google_auth::GoogleEndpoints& endpoints = {});

}  // namespace kinfolio::cli::email
