/*
 * Signs the user in to Google with the OAuth authorization-code flow. `run_google_auth_flow` has
 * the browser sent to the consent page and waits on a loopback listener for it to bring back a
 * code. The code is traded for tokens, the access token is used to look up the account's address,
 * and the result is then stored. The random `state` and the redirect address made in
 * `ask_for_consent` tie the steps together: the first must return unchanged, the second is sent
 * again with the code.
 */
#include <map>

#include "base/crypto.h"
#include "base/json.h"
#include "base/text.h"
#include "cli/email/google_tokens.h"
#include "cli/ui/output.h"
#include "net/socket.h"
#include "platform/desktop.h"

namespace kinfolio::cli::google_auth {
namespace {

// The first scope permits sending; `email` lets the address be looked up after the exchange.
constexpr char kScopes[] = "https://www.googleapis.com/auth/gmail.send email";
constexpr size_t kStateBytes = 16;

// No length is given, so the browser takes the closing of the connection as the end of the page.
constexpr std::string_view kSuccessPage =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
    "<html><body style=\"font-family: system-ui; text-align: center; padding: 50px;\">"
    "<h1>Authentication Successful</h1>"
    "<p>You can close this window and return to kinfolio.</p></body></html>";

/// What the browser brings back from the consent page.
struct Callback {
  std::string code;
  std::string state;
};

// From `GET /?code=a&state=b HTTP/1.1` the second word is the target, and its query gives code `a`
// and state `b`. A repeated name keeps its last value. A refusal that arrives without a code ends
// as a failure here.
Result<Callback> parse_callback(std::string_view request_line) {
  const std::vector<std::string> words = text::split_words(request_line);
  if (words.size() < 2) return fail("Invalid callback request");
  const std::string target = words[1].substr(0, words[1].find('#'));

  std::map<std::string, std::string> query;
  if (const size_t mark = target.find('?'); mark != std::string::npos) {
    for (const auto& [name, value] : net::decode_form(target.substr(mark + 1))) query[name] = value;
  }
  if (!query.contains("code")) return fail("No authorization code received");
  if (!query.contains("state")) return fail("No state parameter received");
  return Callback{query["code"], query["state"]};
}

/// The user may take as long as they like over the consent page.
Result<net::Connection> accept_browser(net::Listener& listener, std::chrono::milliseconds limit) {
  while (true) {
    // An empty result means that the wait ran out without a connection, and the loop starts
    // another.
    Result<std::optional<net::Connection>> accepted = listener.accept(std::chrono::hours(1), limit);
    if (!accepted) return fail("Callback server error: {}", accepted.error().message);
    if (*accepted) return std::move(**accepted);
  }
}

/// Serves one connection, and closes the listener.
Result<Callback> wait_for_callback(net::Listener listener, std::chrono::milliseconds limit) {
  net::Connection browser = TRY(accept_browser(listener, limit));
  Callback callback = TRY(parse_callback(TRY(browser.read_line())));
  TRY(browser.write_all(kSuccessPage));
  // The request's headers are still unread. Closing a TCP socket with input pending can reset the
  // connection and lose the page.
  browser.discard_input();
  return callback;
}

Result<void> open_consent_page(const std::string& url) {
  TRY(ui::print("\nOpening browser for Google sign-in...\n\n"));
  if (platform::open_in_browser(url)) return {};
  return ui::print(
      "Could not open browser automatically.\nPlease open this URL manually:\n\n{}\n\n", url);
}

/// Gives the grant that the user's consent has earned.
Result<net::Fields> ask_for_consent(const std::string& client_id,
                                    const GoogleEndpoints& endpoints) {
  // Port 0 lets the system pick a free one, read back below for the redirect. Listening starts
  // before the browser opens, so a quick return finds the port open.
  net::Listener listener = TRY(net::Listener::bind(net::kLoopback, 0));
  const std::string redirect = fmt::format("http://{}:{}", net::kLoopback, listener.port());
  const std::string state = crypto::to_base64url(crypto::random_bytes(kStateBytes));
  const net::Fields request = {{"response_type", "code"},
                               {"client_id", client_id},
                               {"state", state},
                               {"redirect_uri", redirect},
                               {"scope", kScopes}};
  TRY(open_consent_page(endpoints.authorization + "?" + net::encode_form(request)));

  TRY(ui::print("Waiting for authorization...\n"));
  const Callback callback = TRY(wait_for_callback(std::move(listener), endpoints.timeout));
  // A callback with another `state` does not belong to this request, and its code is dropped
  // unused.
  if (!crypto::equals_constant_time(callback.state, state)) {
    return fail("CSRF token mismatch - possible security issue");
  }
  // OAuth requires the exchange to name the same redirect address as the consent request.
  return net::Fields{
      {"grant_type", "authorization_code"}, {"code", callback.code}, {"redirect_uri", redirect}};
}

Result<std::string> get_email_from_token(const std::string& access_token,
                                         const GoogleEndpoints& endpoints) {
  const net::ClientRequest request = {.url = endpoints.userinfo,
                                      .headers = {{"Authorization", "Bearer " + access_token}},
                                      .timeout = endpoints.timeout};
  const net::ClientResponse response = TRY(net::fetch(request));
  if (!response.is_success()) return fail("Failed to get user info: {}", response.status_text());
  const Result<json::Value> body = json::parse(response.body);
  // A parse error may quote the body, so the token is taken out.
  if (!body) return fail("{}", without_token(body.error().message, access_token));
  if (std::optional<std::string> address = body->find_text("email")) return *address;
  return fail("Email not found in response");
}

}  // namespace

Result<std::string> run_google_auth_flow(Database& db, const GoogleEndpoints& endpoints) {
  const Credentials credentials = TRY(get_google_credentials(db));
  const net::Fields grant = TRY(ask_for_consent(credentials.client_id, endpoints));

  TRY(ui::print("Authorization received, exchanging for tokens...\n"));
  const Result<TokenAnswer> tokens = request_tokens(credentials, grant, endpoints);
  if (!tokens) return fail("Token exchange failed: {}", tokens.error().message);
  // Later refreshes depend on this token, so a sign-in without it is not stored.
  if (!tokens->refresh_token) {
    return fail("No refresh token received - try revoking access and re-authorizing");
  }

  const std::string address = TRY(get_email_from_token(tokens->access_token, endpoints));
  TRY(db.save_oauth_token(kProvider, {.email = address,
                                      .refresh_token = *tokens->refresh_token,
                                      .access_token = tokens->access_token,
                                      .expires_at = tokens->expires_at}));
  return address;
}

}  // namespace kinfolio::cli::google_auth
