/*
 * Keeps key and value settings and OAuth tokens in two tables through the shared connection. A
 * lookup that matches no row gives an absent value and not an error. Writes and deletes go through
 * `execute`, which drops the number of changed rows, so one that matches nothing still succeeds.
 */
#include "db/database.h"

namespace kinfolio {
namespace {

// Reads by position, so the order must match the SELECT in `get_oauth_token`. NULL in the first
// two columns makes the lookup fail, while the last two may be NULL.
OAuthToken row_to_token(db::Row& row) {
  return {.email = row.text(0),
          .refresh_token = row.text(1),
          .access_token = row.optional_text(2),
          .expires_at = row.is_null(3) ? std::nullopt : std::optional(row.int64(3))};
}

}  // namespace

Result<std::optional<std::string>> Database::get_setting(std::string_view key) {
  return connection_.query("SELECT value FROM app_settings WHERE key = ?", key)
      .first([](db::Row& row) { return row.text(0); });
}

Result<void> Database::set_setting(std::string_view key, std::string_view value) {
  return connection_.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)", key,
                             value);
}

Result<void> Database::delete_setting(std::string_view key) {
  return connection_.execute("DELETE FROM app_settings WHERE key = ?", key);
}

Result<std::optional<OAuthToken>> Database::get_oauth_token(std::string_view provider) {
  constexpr std::string_view kSql =
      "SELECT email, refresh_token, access_token, expires_at FROM oauth_tokens WHERE provider = ?";
  return connection_.query(kSql, provider).first(row_to_token);
}

// Writes every column, so an absent access token or expiry replaces a stored one with NULL.
Result<void> Database::save_oauth_token(std::string_view provider, const OAuthToken& token) {
  return connection_.execute(
      "INSERT OR REPLACE INTO oauth_tokens (provider, email, refresh_token, access_token, "
      "expires_at) VALUES (?, ?, ?, ?, ?)",
      provider, token.email, token.refresh_token, token.access_token, token.expires_at);
}

// Leaves the email and the refresh token as they are, unlike `save_oauth_token`.
Result<void> Database::update_oauth_access_token(std::string_view provider,
                                                 std::string_view access_token,
                                                 int64_t expires_at) {
  return connection_.execute(
      "UPDATE oauth_tokens SET access_token = ?, expires_at = ? WHERE provider = ?", access_token,
      expires_at, provider);
}

Result<void> Database::delete_oauth_token(std::string_view provider) {
  return connection_.execute("DELETE FROM oauth_tokens WHERE provider = ?", provider);
}

}  // namespace kinfolio
