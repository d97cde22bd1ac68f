/*
 * Speaks to Google's token endpoint for both the first sign-in and later refreshes.
 * `request_tokens` sends a grant with the client's credentials in a Basic header, and
 * `read_answer` checks the reply and turns its relative lifetime into an absolute expiry. Errors
 * about the reply use fixed texts or its status, because the body may hold tokens.
 */
#include "cli/email/google_tokens.h"

#include <algorithm>
#include <limits>

#include "base/crypto.h"
#include "base/json_record.h"
#include "base/text.h"
#include "platform/paths.h"

namespace kinfolio::cli::google_auth {
namespace {

constexpr int kStatusOk = 200;
constexpr std::string_view kUnreadableAnswer = "Failed to parse server response";

Result<std::string> get_credential(Database& db, std::string_view what, std::string_view setting,
                                   const char* variable) {
  // The setting wins over the environment. A store that cannot be read fails here and does not
  // fall through to the variable.
  if (auto stored = TRY(db.get_setting(setting))) return *stored;
  if (auto given = platform::environment_variable(variable)) return *given;
  return fail("Google {} not configured. Set {} env var or the {} setting.", what, variable,
              setting);
}

std::string basic_authorization(const Credentials& credentials) {
  // Encoding both parts first keeps a colon in the ID from passing for the separator: `a:b` is
  // joined as `a%3Ab`.
  return "Basic " + crypto::to_base64(net::encode_form_value(credentials.client_id) + ":" +
                                      net::encode_form_value(credentials.client_secret));
}

// Caps the sum instead of overflowing. With `now` 1000, a lifetime of 3600 gives 4600, and one
// beyond `room` gives the largest `int64_t`. `now` must not be negative, or computing `room` would
// itself overflow.
int64_t saturated_expiry(int64_t now, uint64_t lifetime) {
  const auto room = static_cast<uint64_t>(std::numeric_limits<int64_t>::max() - now);
  return now + static_cast<int64_t>(std::min(lifetime, room));
}

Result<TokenAnswer> read_answer(const net::ClientResponse& response, int64_t asked_at) {
  if (response.body.empty()) {
    return fail("Other error: empty answer with status {}", response.status_text());
  }
  const Result<json::Value> body = json::parse(response.body);
  // Looked at before the status, because OAuth errors usually come with status 400 and would
  // otherwise be reported as unreadable.
  if (body && body->find_text("error")) return fail("Server returned error response");
  const bool is_object = body && body->get_if<json::Object>() != nullptr;
  if (!is_object || response.status != kStatusOk) return fail("{}", kUnreadableAnswer);

  TokenAnswer answer;
  std::optional<uint64_t> lifetime;
  const Result<void> read =
      json::read_record(*body, "TokenAnswer",
                        {json::required("access_token", answer.access_token),
                         json::optional("refresh_token", answer.refresh_token),
                         json::optional("expires_in", lifetime)});
  if (!read || answer.access_token.empty()) return fail("{}", kUnreadableAnswer);
  if (lifetime) answer.expires_at = saturated_expiry(asked_at, *lifetime);
  return answer;
}

}  // namespace

Result<Credentials> get_google_credentials(Database& db) {
  Credentials credentials;
  credentials.client_id =
      TRY(get_credential(db, "client ID", "google_client_id", "GOOGLE_CLIENT_ID"));
  credentials.client_secret =
      TRY(get_credential(db, "client secret", "google_client_secret", "GOOGLE_CLIENT_SECRET"));
  return credentials;
}

Result<TokenAnswer> request_tokens(const Credentials& credentials, const net::Fields& grant,
                                   const GoogleEndpoints& endpoints) {
  // Taken before the request, so that a slow answer makes the expiry early rather than late.
  const int64_t asked_at = Timestamp::now().unix_seconds;
  const net::ClientRequest request = {
      .url = endpoints.token,
      .headers = {{"Authorization", basic_authorization(credentials)},
                  {"Accept", "application/json"},
                  {"Content-Type", "application/x-www-form-urlencoded"}},
      .body = net::encode_form(grant),
      .timeout = endpoints.timeout};
  return read_answer(TRY(with_context(net::fetch(request), "Request failed")), asked_at);
}

std::string without_token(std::string_view message, std::string_view token) {
  // An empty token would match at every position, so the message is returned as it is.
  return token.empty() ? std::string(message) : text::replace_all(message, token, "[token]");
}

}  // namespace kinfolio::cli::google_auth
