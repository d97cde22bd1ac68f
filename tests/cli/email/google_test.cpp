/*
 * Drives the Google sign-in, token refresh, sending, disconnecting and setup screens against a
 * local server that gives canned answers. A test sets the answers and the stored token, runs a
 * call directly or a screen in a terminal, then checks the requests received and the token left in
 * the database. For a sign-in, the test reads the consent address off the screen and plays the
 * browser by calling the address named in it. Tokens that have expired cause a refresh first, so
 * in the sending tests request 0 is the refresh and request 1 the message.
 */
#include <future>
#include <limits>

#include "base/crypto.h"
#include "base/text.h"
#include "cli/email/compose.h"
#include "cli/email/gmail.h"
#include "cli/setup/setup.h"
#include "cli/ui/output.h"
#include "net/http_client.h"

#include "support/fake_server.h"
#include "support/home.h"

namespace kinfolio::cli::google_auth {
namespace {

using test::error_of;
using test::http_answer;
using test::must;
using test::Terminal;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The fields are email, refresh token, access token and expiry. An expiry of 1 is long past, so
// using this token first asks the token server for a new one.
const OAuthToken kEarlierSignIn = {"old@example.org", "old-refresh", "old-access", 1};

int64_t now() { return Timestamp::now().unix_seconds; }

/// The request that the consent page was opened with.
struct Consent {
  std::map<std::string, std::string> query;

  // A query key that came twice would keep its first value, since a map's insert does not
  // overwrite.
  explicit Consent(std::string_view url) {
    const net::Fields fields = net::decode_form(url.substr(url.find('?') + 1));
    query.insert(fields.begin(), fields.end());
  }
  // The screen listens on a port of its own choosing, so the port is read from what follows the
  // last colon of the redirect address.
  uint16_t port() const {
    const std::string& address = query.at("redirect_uri");
    return text::parse_integer<uint16_t>(address.substr(address.rfind(':') + 1)).value();
  }
  /// Comes back as the browser does, with the true state in place of "STATE".
  std::string come_back(std::string_view request = "GET /?code=c&state=STATE HTTP/1.1") const {
    // Any text next to the marker stays, so "STATEx" becomes the true state with one letter too
    // many. The blank line ends the request's headers.
    return test::exchange(port(), text::replace_all(request, "STATE", query.at("state")) +
                                      "\r\nHost: 127.0.0.1\r\n\r\n");
  }
};

class GoogleAccount : public test::HomeTest {
 protected:
  // The space in the client id makes its form encoding visible in the Authorization header.
  GoogleAccount() {
    home.set_env("GOOGLE_CLIENT_ID", "client id");
    home.set_env("GOOGLE_CLIENT_SECRET", "hush");
    reset_answers();
  }

  // The server's handler reads the answers under the same mutex, so a test can change them while
  // the server runs.
  void answer(const std::string& path, int status, std::string_view body) {
    const std::lock_guard lock(mutex_);
    answers_[path] = http_answer(status, body);
  }
  void reset_answers() {
    answer("/token", 200,
           R"({"access_token":"new-access","refresh_token":"new-refresh","expires_in":900})");
    answer("/userinfo", 200, R"({"email":"me@example.org"})");
    answer("/send", 200, "{}");
    answer("/revoke", 200, "");
  }
  void store(const OAuthToken& token) { must(home.db().save_oauth_token("google", token)); }
  std::optional<OAuthToken> stored() { return must(home.db().get_oauth_token("google")); }
  // Passing the fixture's endpoints keeps the refresh on the local server; a test may alter them
  // beforehand.
  Result<std::string> refresh() { return refresh_access_token_if_needed(home.db(), endpoints); }

  /// Runs a screen with a connection of its own, and prints how it ended.
  template <class Screen>
  Terminal start(Screen screen) {
    // Opens the fixture's database before the screen starts, so the screen's own connection is not
    // the first one.
    home.db();
    return Terminal([&] {
      Database db = must(Database::open());
      must(ui::print("\nended: {}.\n", error_of(screen(db))));
      return 0;
    });
  }
  Terminal start_sign_in() {
    return start([this](Database& db) { return run_google_auth_flow(db, endpoints); });
  }
  /// Without a browser, the address is printed.
  static Consent printed_consent(Terminal& screen) {
    // Waits for the prompt that follows the address, then takes the last https address on the
    // screen up to the end of its line.
    const std::string& output = screen.await("Waiting for authorization...").output();
    return Consent(text::first_line(std::string_view(output).substr(output.rfind("https://"))));
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> answers_;

 protected:
  // Declared after the mutex and the answers because its handler uses both: members are destroyed
  // in reverse order, so the server goes first. A target without a set answer gets an empty
  // string.
  test::FakeServer google{[this](const test::Received& request) {
    const std::lock_guard lock(mutex_);
    return answers_[request.target];
  }};
  GoogleEndpoints endpoints = {.token = google.url() + "/token",
                               .revocation = google.url() + "/revoke",
                               .userinfo = google.url() + "/userinfo",
                               .gmail_send = google.url() + "/send"};
};

TEST_F(GoogleAccount, SignsInThroughTheBrowserAndReplacesTheEarlierAccount) {
  store(kEarlierSignIn);
  for (const char* browser : {"open", "xdg-open"}) {
    // Both opener names are installed, so either one reaches this script. It writes the address to
    // the terminal named in the tty file, and the second line marks that the address is complete.
    home.install_program(
        browser, "printf 'browser got %s\\nend of address\\n' \"$1\" >\"$(cat \"$HOME/tty\")\"");
  }
  const int64_t before = now();
  Terminal screen = start([this](Database& db) {
    // The name has to be taken inside the screen, where standard input is the test's terminal.
    home.write("tty", ttyname(STDIN_FILENO));
    return run_google_auth_flow(db, endpoints);
  });
  const Consent consent = printed_consent(screen.await("end of address"));
  EXPECT_THAT(screen.output(), Not(HasSubstr("manually")));
  EXPECT_EQ(consent.query.at("response_type"), "code");
  EXPECT_EQ(consent.query.at("client_id"), "client id");
  EXPECT_EQ(consent.query.at("scope"), "https://www.googleapis.com/auth/gmail.send email");
  EXPECT_EQ(consent.query.at("state").size(), 22U);

  // Of two codes the last one counts. It is decoded from 4%2Fx and encoded again in the token
  // request.
  EXPECT_THAT(consent.come_back("GET /?code=first&state=STATE&code=4%2Fx HTTP/1.1"),
              HasSubstr("<h1>Authentication Successful</h1>"));
  screen.await("ended: (no error).");

  const std::vector<test::Received> requests = google.received();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].headers.at("authorization"),
            "Basic " + crypto::to_base64("client+id:hush"));
  // The redirect address sent with the code has to be the same one the consent page was given,
  // port included.
  EXPECT_EQ(requests[0].body, "grant_type=authorization_code&code=4%2Fx&redirect_uri=" +
                                  fmt::format("http%3A%2F%2F127.0.0.1%3A{}", consent.port()));
  EXPECT_EQ(requests[1].headers.at("authorization"), "Bearer new-access");
  const OAuthToken token = stored().value();
  // The expiry is compared with itself here because its exact second is unknown; the next two
  // checks bound it by the clock before and after, plus the 900 seconds granted.
  EXPECT_EQ(token, (OAuthToken{"me@example.org", "new-refresh", "new-access", token.expires_at}));
  EXPECT_GE(token.expires_at, before + 900);
  EXPECT_LE(token.expires_at, now() + 900);
}

TEST_F(GoogleAccount, ABadCallbackAsksForNoTokenAndChangesNothing) {
  store(kEarlierSignIn);
  // What follows "#" is a fragment, so the state behind it does not count. The last request
  // carries a valid state but is refused for its length.
  const std::pair<std::string, std::string> cases[] = {
      {"GET /?error=access_denied&state=STATE HTTP/1.1", "No authorization code received"},
      {"GET /favicon.ico HTTP/1.1", "No authorization code received"},
      {"GET /?code=c#&state=STATE HTTP/1.1", "No state parameter received"},
      {"GET /?code=c&state=STATEx HTTP/1.1", "CSRF token mismatch - possible security issue"},
      {"hello", "Invalid callback request"},
      {"GET /?state=STATE&code=" + std::string(9000, 'c') + " HTTP/1.1", "too long"},
  };
  for (const auto& [request, complaint] : cases) {
    Terminal screen = start_sign_in();
    const std::string page = printed_consent(screen).come_back(request);
    screen.await(complaint);
    // A state mismatch is the one case here in which the browser gets a page; the others are
    // closed without an answer.
    EXPECT_EQ(page.empty(), !complaint.starts_with("CSRF")) << complaint;
  }
  EXPECT_TRUE(google.received().empty());
  EXPECT_EQ(stored(), kEarlierSignIn);
}

TEST_F(GoogleAccount, ABadAnswerEndsTheSignInAndChangesNothing) {
  store(kEarlierSignIn);
  const struct {
    const char* path;
    int status;
    const char* body;
    const char* complaint;
  } cases[] = {
      {"/token", 400, R"({"error":"bad"})",
       "Token exchange failed: Server returned error response"},
      {"/token", 200, R"({"access_token":"a"})", "No refresh token received"},
      {"/userinfo", 401, "", "Failed to get user info: 401 Unauthorized"},
      {"/userinfo", 200, R"({"email":7})", "Email not found in response"},
      {"/userinfo", 200, R"("new-access)", "at line 1"},
  };
  for (const auto& bad : cases) {
    // Answers outlast a case, so without this the 400 for /token would also decide the cases after
    // it.
    reset_answers();
    answer(bad.path, bad.status, bad.body);
    Terminal screen = start_sign_in();
    printed_consent(screen).come_back();
    // The last case sends the access token as the body, and the parse error must give its position
    // without quoting it.
    EXPECT_THAT(screen.await(bad.complaint).output(), Not(HasSubstr("new-access")));
    EXPECT_EQ(stored(), kEarlierSignIn);
  }
}

TEST_F(GoogleAccount, RefreshesOnlyNearTheExpiryAndKeepsTheRefreshToken) {
  EXPECT_EQ(error_of(refresh()), "Google not authenticated");
  store({"old@example.org", "r", "fresh", now() + 3600});
  EXPECT_EQ(must(refresh()), "fresh");
  EXPECT_TRUE(google.received().empty());

  // Each of these needs a refresh: a minute left, no known expiry, no access token, and the
  // smallest integer, from which subtracting the current time would overflow.
  for (const OAuthToken& stale :
       std::vector<OAuthToken>{{"a", "r", "soon", now() + 60},
                               {"a", "r", "no expiry", std::nullopt},
                               {"a", "r", std::nullopt, now() + 3600},
                               {"a", "r", "ancient", std::numeric_limits<int64_t>::min()}}) {
    store(stale);
    EXPECT_EQ(must(refresh()), "new-access");
    // The server also offers "new-refresh", but a refresh keeps the stored "r" and the email.
    EXPECT_EQ(stored(), (OAuthToken{"a", "r", "new-access", stored()->expires_at}));
  }
  EXPECT_EQ(google.received().at(0).body, "grant_type=refresh_token&refresh_token=r");
}

TEST_F(GoogleAccount, AMissingLifetimeIsAnHourAndAnEndlessOneSaturates) {
  store(kEarlierSignIn);
  answer("/token", 200, R"({"access_token":"a"})");
  const int64_t before = now();
  must(refresh());
  EXPECT_GE(stored()->expires_at, before + 3600);
  EXPECT_LE(stored()->expires_at, now() + 3600);

  // The refresh above left a token good for an hour, so the expired one is stored again to force
  // another request.
  store(kEarlierSignIn);
  // The number is 2^64 - 1, beyond a signed 64-bit integer. The expiry stops at the largest value
  // instead of wrapping into the past.
  answer("/token", 200, R"({"access_token":"a","expires_in":18446744073709551615})");
  must(refresh());
  EXPECT_EQ(stored()->expires_at, std::numeric_limits<int64_t>::max());
}

TEST_F(GoogleAccount, ATokenServerThatTalksNonsenseOrIsSlowChangesNothing) {
  store(kEarlierSignIn);
  // An array is refused even when its values would fit the fields in order, and so is a negative
  // lifetime. The exact message also shows that nothing of the body is repeated.
  for (const char* body : {"<html>old-refresh", "[]", R"(["a","b",1])", R"({"access_token":5})",
                           R"({"access_token":"a","expires_in":-1})"}) {
    answer("/token", 200, body);
    EXPECT_EQ(error_of(refresh()), "Token refresh failed: Failed to parse server response") << body;
  }
  answer("/token", 503, "");
  EXPECT_THAT(error_of(refresh()), StartsWith("Token refresh failed: Other error: "));

  std::promise<void> gave_up;
  // The handler holds its answer until the test has seen the 100 ms timeout, so the result does
  // not depend on how fast the machine is.
  const test::FakeServer slow([signal = gave_up.get_future().share()](const test::Received&) {
    signal.wait();
    return http_answer(200, R"({"access_token":"late"})");
  });
  endpoints.token = slow.url();
  endpoints.timeout = std::chrono::milliseconds(100);
  EXPECT_EQ(error_of(refresh()), "Token refresh failed: Request failed");
  // Releases the handler, which would otherwise go on waiting while the server is being shut down.
  gave_up.set_value();
  EXPECT_EQ(stored(), kEarlierSignIn);
}

TEST_F(GoogleAccount, StoredCredentialsWinOverTheEnvironment) {
  store(kEarlierSignIn);
  home.set_env("GOOGLE_CLIENT_SECRET", std::nullopt);
  // This refresh fails before any request is made, so request 0 below belongs to the refresh with
  // stored credentials.
  EXPECT_THAT(error_of(refresh()), StartsWith("Google client secret not configured. Set GOOGLE_"));
  must(home.db().set_setting("google_client_id", ""));
  must(home.db().set_setting("google_client_secret", "kept"));
  must(refresh());
  EXPECT_EQ(google.received().at(0).headers.at("authorization"),
            "Basic " + crypto::to_base64(":kept"));
}

TEST_F(GoogleAccount, LineBreaksAddNoHeaderToAMessage) {
  store(kEarlierSignIn);
  must(email::send_email_via_gmail(home.db(), "me@example.org\n", "ann@example.org\r\nBcc: eve",
                                   "Hi\nCc: eve", "Grüße\n{}?", endpoints));
  const test::Received upload = google.received().at(1);
  EXPECT_EQ(upload.headers.at("authorization"), "Bearer new-access");
  EXPECT_EQ(upload.headers.at("content-type"), "application/json");
  // Every CR or LF in a header value becomes one space, hence two before "Bcc". The body keeps its
  // line break, and its braces are not taken as a format field.
  const std::string raw = crypto::to_base64url(
      "From: me@example.org \r\nTo: ann@example.org  Bcc: eve\r\nSubject: Hi Cc: eve\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n\r\nGrüße\n{}?");
  EXPECT_EQ(upload.body, R"({"raw":")" + raw + R"("})");
}

TEST_F(GoogleAccount, ARefusedMessageIsReportedWithoutTheToken) {
  store(kEarlierSignIn);
  answer("/send", 401, "new-access is revoked");
  // The server repeats the access token in its refusal, so the token is replaced before the text
  // reaches the user.
  EXPECT_EQ(error_of(email::send_email_via_gmail(home.db(), "a", "b", "", "c", endpoints)),
            "Gmail API error (401 Unauthorized): [token] is revoked");
}

TEST_F(GoogleAccount, DisconnectingWorksWhenGoogleCannotBeReached) {
  store(kEarlierSignIn);
  // Nothing listens on this port, so revoking fails, yet the stored token must go. The second call
  // finds none and still succeeds.
  endpoints.revocation = fmt::format("http://127.0.0.1:{}", test::free_port());
  must(disconnect_google(home.db(), endpoints));
  EXPECT_EQ(stored(), std::nullopt);
  must(disconnect_google(home.db(), endpoints));
}

TEST_F(GoogleAccount, ComposingPrefersGmailToMail) {
  store(kEarlierSignIn);
  must(home.db().set_setting("email_account", "mail@example.org"));
  home.record_osascript();
  Terminal screen = start([this](Database& db) {
    return email::compose_and_send_email(db, "ann@example.org", "Ann", endpoints);
  });
  screen.await("Compose Email (via Gmail)").await("From: old@example.org").await("Subject:");
  screen.type("Hi\r").await("Message:").type("Hello").press("esc").await("[r]eturn").press("s");
  // "o" is not among the choices and has no effect, while a capital "S" sends as "s" does.
  screen.await("Ready to send:").await("[s]end [q]uit:").press("o").press("S");
  screen.await("Sending... Sent.").await("ended: (no error).");
  EXPECT_THAT(google.received().at(1).body,
              HasSubstr(crypto::to_base64url(
                  "From: old@example.org\r\nTo: ann@example.org\r\nSubject: Hi\r\n"
                  "Content-Type: text/plain; charset=utf-8\r\n\r\nHello")));
  EXPECT_THAT(home.recorded_scripts(), ElementsAre());
}

TEST_F(GoogleAccount, SetupConnectsReconnectsAndRevokes) {
  Terminal screen = start([this](Database& db) { return setup::run_setup(db, endpoints); });
  screen.choose("Email [Google] - not connected").await("[c]onnect with Google").press("enter");
  printed_consent(screen).come_back();
  screen.await("No signature set.").press("q");
  screen.await("Google Email configured successfully!\n\n  Account: me@example.org").press("q");

  screen.choose("Email [Google] - connected (me@example.org)").await("[r]econnect").press("r");
  // A refused reconnect must leave the first sign-in in place, which is why the revoked token
  // below is still "new-refresh".
  printed_consent(screen).come_back("GET /?error=access_denied HTTP/1.1");
  screen.await("Error: No authorization code received").press("enter");

  screen.choose("Email [Google] - connected").await("connected as: me@example.org").press("d");
  screen.await("Email [Google] - not connected");
  EXPECT_EQ(google.received().back().target, "/revoke");
  EXPECT_EQ(google.received().back().body, "token=new-refresh");
}

}  // namespace
}  // namespace kinfolio::cli::google_auth
