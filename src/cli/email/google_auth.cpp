/*
 * Keeps a stored Google sign-in usable and removes it on request. The store holds a refresh token
 * beside an access token that expires; `refresh_access_token_if_needed` reuses the latter while it
 * is fresh, else trades the refresh token for a new one and saves that with its expiry.
 */
#include "cli/email/google_auth.h"

#include "cli/email/google_tokens.h"

namespace kinfolio::cli::google_auth {
namespace {

constexpr int64_t kRefreshMarginSeconds = 60;
constexpr int64_t kUsualLifetimeSeconds = kSecondsPerHour;

std::optional<OAuthToken> readable_sign_in(Database& db) {
  // Folds a read failure into absence, for callers that just need to know whether a sign-in is at
  // hand.
  return db.get_oauth_token(kProvider).value_or(std::nullopt);
}

bool has_fresh_access_token(const OAuthToken& token, int64_t now) {
  // At `now` 1000 an expiry of 1060 counts as stale and 1061 as fresh. An unknown expiry is stale
  // too.
  return token.access_token && token.expires_at && now + kRefreshMarginSeconds < *token.expires_at;
}

}  // namespace

std::optional<std::string> signed_in_address(Database& db) {
  const std::optional<OAuthToken> token = readable_sign_in(db);
  if (!token) return std::nullopt;
  return token->email;
}

Result<std::string> refresh_access_token_if_needed(Database& db, const GoogleEndpoints& endpoints) {
  const std::optional<OAuthToken> stored = TRY(db.get_oauth_token(kProvider));
  if (!stored) return fail("Google not authenticated");
  const int64_t now = Timestamp::now().unix_seconds;
  if (has_fresh_access_token(*stored, now)) return *stored->access_token;

  const Credentials credentials = TRY(get_google_credentials(db));
  const Result<TokenAnswer> answer = request_tokens(
      credentials, {{"grant_type", "refresh_token"}, {"refresh_token", stored->refresh_token}},
      endpoints);
  if (!answer) return fail("Token refresh failed: {}", answer.error().message);
  // `now` was taken before the request, so the assumed hour ends early rather than late.
  const int64_t expires_at = answer->expires_at.value_or(now + kUsualLifetimeSeconds);
  TRY(db.update_oauth_access_token(kProvider, answer->access_token, expires_at));
  return answer->access_token;
}

Result<void> disconnect_google(Database& db, const GoogleEndpoints& endpoints) {
  // Revocation needs the stored token, so it precedes the deletion.
  if (const std::optional<OAuthToken> stored = readable_sign_in(db)) {
    ignore_failure(net::fetch({.url = endpoints.revocation,
                               .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                               .body = net::encode_form({{"token", stored->refresh_token}}),
                               .timeout = endpoints.timeout}));
  }
  return db.delete_oauth_token(kProvider);
}

}  // namespace kinfolio::cli::google_auth
