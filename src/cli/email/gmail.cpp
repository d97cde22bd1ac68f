/*
 * Sends a plain-text e-mail through the Gmail API. It obtains an access token, builds the message
 * with CRLF headers, encodes it as base64url inside a JSON object and uploads it with the token as
 * bearer.
 */
#include "cli/email/gmail.h"

#include "base/crypto.h"
#include "base/json.h"
#include "base/text.h"
#include "cli/email/google_tokens.h"
#include "net/http_client.h"

namespace kinfolio::cli::email {
namespace {

/// A line break in a value would begin a header of its own.
std::string header_value(std::string_view value) {
  // `Hi\r\nBcc: x` becomes `Hi  Bcc: x`, with two spaces for the pair, and stays one header line.
  return text::replace_all(text::replace_all(value, "\r", " "), "\n", " ");
}

}  // namespace

Result<void> send_email_via_gmail(Database& db, std::string_view from, std::string_view to,
                                  std::string_view subject, std::string_view body,
                                  const google_auth::GoogleEndpoints& endpoints) {
  const std::string token = TRY(google_auth::refresh_access_token_if_needed(db, endpoints));
  // The body is left as it is: it follows the blank line that ends the headers.
  const std::string message = fmt::format(
      "From: {}\r\nTo: {}\r\nSubject: {}\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n{}",
      header_value(from), header_value(to), header_value(subject), body);
  const net::ClientRequest upload = {
      .url = endpoints.gmail_send,
      .headers = {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}},
      .body = json::write(json::Object().add("raw", crypto::to_base64url(message))),
      .timeout = endpoints.timeout};

  const net::ClientResponse response = TRY(net::fetch(upload));
  if (response.is_success()) return {};
  // The token is cut from the reply, because this message can reach the screen.
  return fail("Gmail API error ({}): {}", response.status_text(),
              google_auth::without_token(text::to_valid_utf8(response.body), token));
}

}  // namespace kinfolio::cli::email
