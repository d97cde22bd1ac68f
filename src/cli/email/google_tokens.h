#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/email/google_auth.h"
#include "net/http_client.h"

namespace kinfolio::cli::google_auth {

struct Credentials {
  std::string client_id;
  std::string client_secret;
};

/// From the settings, else from the environment.
Result<Credentials> get_google_credentials(Database& db);

struct TokenAnswer {
  std::string access_token;
  std::optional<std::string> refresh_token;
  /// In Unix seconds.
  std::optional<int64_t> expires_at;
};

/// Asks the token endpoint for what `grant` entitles to. An error never quotes the answer.
Result<TokenAnswer> request_tokens(const Credentials& credentials, const net::Fields& grant,
                                   const GoogleEndpoints& endpoints);

/// A server's words without the token, which it may have quoted back.
std::string without_token(std::string_view message, std::string_view token);

}  // namespace kinfolio::cli::google_auth
