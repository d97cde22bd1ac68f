#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "db/database.h"

/// The sign-in to one Google account, by the OAuth 2.0 flow of an installed application.
namespace kinfolio::cli::google_auth {

struct GoogleEndpoints {
  std::string authorization = "https://accounts.google.com/o/oauth2/v2/auth";
  std::string token = "https://oauth2.googleapis.com/token";
  std::string revocation = "https://oauth2.googleapis.com/revoke";
  std::string userinfo = "https://www.googleapis.com/oauth2/v2/userinfo";
  std::string gmail_send = "https://gmail.googleapis.com/gmail/v1/users/me/messages/send";
  /// For each request, that of the browser on its way back included.
  std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

/// The name under which the store keeps the sign-in.
inline constexpr std::string_view kProvider = "google";

/// Absent when nobody is signed in, and when the store cannot tell.
std::optional<std::string> signed_in_address(Database& db);
inline bool is_google_auth_configured(Database& db) { return signed_in_address(db).has_value(); }

/// Leads the user through the consent page in the browser, stores the sign-in, and gives the
/// account's address. After a failure the earlier sign-in is still there.
Result<std::string> run_google_auth_flow(Database& db, const GoogleEndpoints& endpoints = {});

/// An access token that is good for more than another minute.
Result<std::string> refresh_access_token_if_needed(Database& db,
                                                   const GoogleEndpoints& endpoints = {});

/// Forgets the sign-in, whether or not Google could be told to revoke it.
Result<void> disconnect_google(Database& db, const GoogleEndpoints& endpoints = {});

}  // namespace kinfolio::cli::google_auth
