#include "base/crypto.h"
#include "base/text.h"
#include "cli/gateway/execute.h"
#include "cli/gateway/recipient.h"
#include "cli/gateway/server.h"

#include "support/fake_server.h"
#include "support/gateway.h"

namespace kinfolio::cli::gateway {
namespace {

using namespace std::string_literals;
using test::must;
using test::sms_request;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr const char* kPhone = "+15551234567";
// An address from a range reserved for documentation, used as a peer that is not this machine.
constexpr const char* kStranger = "192.0.2.7";

// Gives the text that ask() returns for a plain error; doubled braces are literal ones to fmt.
std::string refused(int status, std::string_view message) {
  return fmt::format(R"({} {{"success":false,"error":"{}"}})", status, message);
}

std::string email_request(std::string_view subject, std::string_view body) {
  return json::write(json::Object()
                         .add("channel", "email")
                         .add("recipient_address", "ann@example.org")
                         .add("subject", subject)
                         .add("body", body));
}

// The action id differs on each run, so the text on both sides of it is matched.
auto is_queued_as(const std::string& status) {
  return AllOf(StartsWith(R"(200 {"success":true,"data":{"action_id":")"),
               EndsWith(R"(","status":")" + status + "\"}}"));
}

// Matches the start of the rule's name, so callers can pass its first words.
auto is_blocked_by(const std::string& rule) {
  return StartsWith(R"(400 {"error":"content_blocked","filter":")" + rule);
}

class GatewayRoutes : public test::HomeTest {
 protected:
  // Members are initialized before this body runs, so the bot's key already exists and gets the
  // higher limit. Keys added later in a test do not.
  GatewayRoutes() { home.sql("UPDATE api_keys SET rate_limit_per_hour = 50"); }

  /// The status and the body of the answer, or "no answer".
  std::string ask(const std::string& method, const std::string& path, const std::string& body = "",
                  const std::string& peer = "127.0.0.1") {
    // Later calls reuse this gateway. Requests go to route() directly, so the peer address is
    // whatever the test claims.
    if (!gateway) gateway = must(server::GatewayServer::create(home.db(), 0));
    net::Request request{.method = method, .path = path, .body = body, .peer_address = peer};
    // An empty key leaves the header out altogether, which is how the missing-key case is made.
    if (key) request.headers["x-gateway-key"] = *key;
    const Result<net::Response> response = gateway->route(request);
    if (!response) return "no answer";
    return fmt::format("{} {}", static_cast<int>(response->status), response->body);
  }

  std::string send(const std::string& body) {
    return ask("POST", "/gateway/send", body, kStranger);
  }
  std::string approve(const std::string& id) {
    return ask("POST", "/gateway/queue/" + id + "/approve");
  }
  std::string deny(const std::string& id) { return ask("POST", "/gateway/queue/" + id + "/deny"); }

  // Writes the entry directly, so none of the checks of the send route apply to it.
  void queue(const std::string& id) {
    must(home.db().insert_queue_entry(test::text_message(id, "Hi")));
  }
  // Row order is the order of insertion, whatever the entries' ids or times.
  std::vector<std::string> statuses() {
    return home.rows("SELECT status FROM communication_queue ORDER BY rowid");
  }

  std::optional<std::string> key = test::add_agent(home.db(), "bot");
  std::optional<server::GatewayServer> gateway;
};

TEST_F(GatewayRoutes, OnlyThisMachineSeesAndDecidesTheQueue) {
  home.record_osascript();
  queue("m1");
  const std::string local_only = refused(403, "This endpoint is only accessible from localhost");
  const std::string no_message = refused(404, "Message not found");
  const struct {
    const char *method, *path, *peer;
    std::string answer;
  } cases[] = {
      {"GET", "/gateway/queue", kStranger, local_only},
      {"POST", "/gateway/queue/m1/approve", kStranger, local_only},
      {"POST", "/gateway/queue/m1/deny", "10.127.0.1", local_only},
      {"POST", "/gateway/queue/m1/cancel", "127.0.0.1", local_only},
      {"POST", "/x/gateway/queue/m1/approve", "127.0.0.1", local_only},
      {"POST", "/gateway/queue/approve", "127.0.0.1", no_message},
      {"POST", "/gateway/queue/m1/x/deny", "127.8.8.8", no_message},
      {"GET", "/gateway/queue/m1/approve", "127.0.0.1", "404 Not Found"},
      {"GET", "/gateway/actions/", kStranger, refused(404, "Action not found")},
      {"GET", "/gateway/health?x=1", kStranger, "404 Not Found"},
      {"get", "/gateway/health", kStranger, "404 Not Found"},
      {"PUT", "/gateway/send", kStranger, "404 Not Found"},
  };
  for (const auto& c : cases) EXPECT_EQ(ask(c.method, c.path, "", c.peer), c.answer) << c.path;
  EXPECT_THAT(ask("GET", "/gateway/health", "", kStranger),
              AllOf(StartsWith(R"(200 {"success":true,"data":{"status":"ok","uptime_secs":)"),
                    EndsWith(R"(,"pending_count":1,"version":"1.0"}})")));
  // The approve and deny requests above were all turned away, so m1 is undecided and nothing was
  // sent.
  EXPECT_THAT(statuses(), ElementsAre("pending"));
  EXPECT_THAT(home.recorded_scripts(), IsEmpty());
}

TEST_F(GatewayRoutes, ABadKeyOpensNeitherRoute) {
  const std::string revoked = test::add_agent(home.db(), "old");
  must(home.db().revoke_api_key("old"));
  // Each key gets past the checks before the one it fails. A full key has 3 + 48 = 51 characters,
  // so 47 digits give 50. Capital A is a hex digit, so that key is well formed but unknown.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "Missing X-Gateway-Key header"},
      {"GW_" + std::string(48, 'a'), "Invalid key format: must start with 'gw_'"},
      {"gw_" + std::string(47, 'a'), "Invalid key format: expected 51 characters, got 50"},
      {"gw_" + std::string(47, 'a') + "g", "Invalid key format: contains non-hex characters"},
      {"gw_" + std::string(48, 'A'), "Invalid API key"},
      {revoked, "API key has been revoked"},
  };
  for (const auto& [presented, message] : cases) {
    key = presented;
    EXPECT_EQ(send(sms_request(kPhone, "Hi")), refused(401, message));
    // No entry m1 exists, yet the answer is 401 and not 404: the key is checked before the entry
    // is looked up.
    EXPECT_EQ(ask("GET", "/gateway/actions/m1"), refused(401, message));
  }
  EXPECT_THAT(statuses(), IsEmpty());
}

TEST_F(GatewayRoutes, ABadRequestIsExplainedAndNotStored) {
  // Columns count from 1 and show where reading stopped: the repeated "body" key ends at column
  // 18, before its value. The 100,000 brackets must hit a depth limit rather than use up the
  // stack. An empty body is reported before a missing recipient, and a null subject counts as
  // none.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Invalid request: EOF while parsing a value at line 1 column 0"},
      {R"({"subject":"x"})", "Invalid request: missing field `channel` at line 1 column 15"},
      {R"({"priority":"HIGH"})",
       "Invalid request: unknown variant `HIGH`, expected one of `urgent`, `high`, `normal`, "
       "`low` at line 1 column 18"},
      {R"({"body":"a","body":"b"})", "Invalid request: duplicate field `body` at line 1 column 18"},
      {"true", "Invalid request: invalid type: boolean `true`, expected struct SendRequest at"},
      {sms_request(kPhone, "Hi") + "x", "Invalid request: trailing characters"},
      {"{\"body\":\"\xff\"}", "Invalid request: "},
      {R"({"context":)" + std::string(100'000, '['), "Invalid request: recursion limit exceeded"},
      {sms_request("", " \n"), "Message body cannot be empty"},
      {sms_request("\t", "Hi"), "Recipient address is required"},
      {R"({"channel":"email","recipient_address":"a@b,c@d","body":"Hi","subject":null})",
       "Email requires a subject"},
  };
  for (const auto& [body, message] : cases) {
    EXPECT_THAT(send(body), StartsWith(R"(400 {"success":false,"error":")" + message));
  }
  // Mail syntax could read these as several addresses, a display name, a comment or a group. The
  // rule holds for the sms channel too, and a no-break space counts like a plain one.
  for (const char* recipient :
       {"x@evil.example, y@ok.example", "x@evil.example@ok.example", "a;b@ok.example",
        "<a@ok.example>", "a(b)@ok.example", "g:a@ok.example", "\"a\"@ok.example", "a b@ok.example",
        "a\r\nb@ok.example", "a\u00A0b@ok.example", "a\x1b@ok.example"}) {
    EXPECT_EQ(send(sms_request(recipient, "Hi")),
              refused(400, "Recipient must be a single address"))
        << recipient;
  }
  EXPECT_THAT(statuses(), IsEmpty());
}

TEST_F(GatewayRoutes, ASendIsQueuedAsItCameAndNothingGoesOut) {
  home.record_osascript();
  // The unknown field "other" is ignored. The spaces around the address and the empty subject are
  // stored as they came.
  EXPECT_THAT(send(R"({"channel":"email","recipient_address":" Ann@example.org","subject":"",
      "recipient_name":"Zoë","body":"Hi\n","priority":"low","other":[1],
      "context":{"z":[{"b":1,"a":2}],"a":"x"}})"),
              is_queued_as("pending"));
  EXPECT_THAT(send(sms_request(kPhone, "my PASSWORDS")), is_queued_as("flagged"));
  // Replaces the random ids and times with known ones. The second update gives the flagged entry a
  // key that does not exist and a context that is not valid JSON.
  home.sql(R"(UPDATE communication_queue SET id = status, created_at = '2026-01-02T03:04:05Z';
      UPDATE communication_queue SET api_key_id = 'gone', agent_context = '{' WHERE id = 'flagged')");

  // The flagged entry came later but stands first: times are equal, and its priority is normal
  // against low. The unknown key shows as "Unknown", the broken context is left out, and the keys
  // of the good one come back sorted.
  EXPECT_EQ(ask("GET", "/gateway/queue"),
            R"(200 {"success":true,"data":{"entries":[)"
            R"({"id":"flagged","channel":"sms","recipient_address":"+15551234567",)"
            R"("body":"my PASSWORDS","priority":"normal","status":"flagged",)"
            R"("created_at":"2026-01-02T03:04:05+00:00","agent_name":"Unknown"},)"
            R"({"id":"pending","channel":"email","recipient_address":" Ann@example.org",)"
            R"("recipient_name":"Zoë","subject":"","body":"Hi\n","priority":"low",)"
            R"("status":"pending","agent_context":{"a":"x","z":[{"a":2,"b":1}]},)"
            R"("created_at":"2026-01-02T03:04:05+00:00","agent_name":"bot"}],"total":2}})");
  EXPECT_TRUE(must(home.db().list_api_keys()).front().last_used_at);
  EXPECT_THAT(home.recorded_scripts(), IsEmpty());
}

TEST_F(GatewayRoutes, ASendThatCannotBeStoredWholeLeavesNothing) {
  // The trigger stops updates and not inserts. An empty queue therefore shows that the entry is
  // undone when a later step of the same send fails.
  for (const char* table : {"communication_queue", "api_keys"}) {
    home.sql(fmt::format(
        "CREATE TRIGGER broken BEFORE UPDATE ON {} BEGIN SELECT RAISE(ABORT, 'no'); END", table));
    EXPECT_EQ(send(sms_request(kPhone, "password")), "no answer");
    EXPECT_THAT(statuses(), IsEmpty());
    // Frees the trigger's name for the next table.
    home.sql("DROP TRIGGER broken");
  }
}

TEST_F(GatewayRoutes, RateLimitsCountEveryEntryOfTheKeyInTheirWindow) {
  home.sql("UPDATE api_keys SET rate_limit_per_hour = 2, rate_limit_per_day = 3");
  // Sets every entry to the same age, counted back from now, instead of adding to the age it had.
  const auto age_all = [&](int64_t hours) {
    home.sql(fmt::format("UPDATE communication_queue SET created_at = '{}'",
                         Timestamp::now().plus_seconds(-hours * kSecondsPerHour).to_string()));
  };
  // A denied entry still counts, so one send brings the hour to its limit of 2.
  queue("m1");
  deny("m1");
  EXPECT_THAT(send(sms_request(kPhone, "Hi")), is_queued_as("pending"));
  // The body is not JSON, yet the answer is 429 and not 400: the limit is checked before the body
  // is parsed.
  EXPECT_EQ(send("not read"), R"(429 {"error":"rate_limit_exceeded","retry_after_seconds":3600,)"
                              R"("limit_type":"hourly","current_count":2,"limit":2})");
  // At two hours old the entries leave the hourly window but stay in the daily one, so one more
  // send makes 3 and the daily limit refuses the next.
  age_all(2);
  EXPECT_THAT(send(sms_request(kPhone, "Hi")), is_queued_as("pending"));
  EXPECT_EQ(send("not read"), R"(429 {"error":"rate_limit_exceeded","retry_after_seconds":86400,)"
                              R"("limit_type":"daily","current_count":3,"limit":3})");
  age_all(25);
  EXPECT_THAT(send(sms_request(kPhone, "Hi")), is_queued_as("pending"));
}

TEST_F(GatewayRoutes, AnAllowlistAdmitsOnlyWhatItNames) {
  // The wildcard covers one exact domain, ignoring case and outer spaces, and no subdomain or
  // longer name. Punctuation in a full number is ignored, but its plus sign is required. "123-456"
  // matches just as written.
  const std::vector<std::string> patterns{"*@OK.example", "+1 (555) 123-4567", "123-456"};
  const std::pair<const char*, bool> cases[] = {
      {" Ann@ok.EXAMPLE ", true}, {"a@sub.ok.example", false}, {"a@notok.example", false},
      {"+1.555.123.4567", true},  {"15551234567", false},      {"+15551234567x", false},
      {"123-456", true},          {"123456", false},
  };
  for (const auto& [recipient, allowed] : cases) {
    EXPECT_EQ(server::recipient_matches_allowlist(recipient, patterns), allowed) << recipient;
  }

  // The bot had no allowlist until now, and without one any recipient is admitted.
  must(home.db().insert_allowlist_entry("p1", "bot", "*@OK.example"));
  EXPECT_THAT(send(sms_request("a@ok.example", "Hi")), is_queued_as("pending"));
  EXPECT_EQ(send(sms_request(kPhone, "Hi")),
            R"(403 {"error":"recipient_not_allowed","allowed_patterns":["*@OK.example"]})");
}

TEST_F(GatewayRoutes, NoSpellingGetsPastAContactsRefusal) {
  // Bob shares Ann's addresses and does not refuse. Cy refuses, but is no longer a contact.
  for (const char* name : {"Bob", "Ann"}) {
    const Uuid person = home.add_person(name, "Lee");
    home.add_email(person, "Änn@Example.org");
    home.add_phone(person, "(415) 555-0100");
    // A phone without digits must not match every other text without digits; "handle" is accepted
    // below.
    home.add_phone(person, "none");
  }
  home.add_phone(home.add_person("Cy", "Lee"), kPhone);
  // Lower-casing turns the Kelvin sign into "k", and a dotted capital I into "i" and a dot.
  // A detail is compared by what it holds, whichever kind it was stored as.
  const Uuid dee = home.add_person("Dee", "Lee");
  // Stored in small letters and asked for in capitals further down, so a long address has to be
  // compared in full and without regard to case.
  const std::string long_address = std::string(30'000, 'x') + "@example.org";
  for (const std::string& address :
       {"\u212Aim@example.org"s, "\u0130nes@example.org"s, " 415 555 0199 "s, long_address}) {
    home.add_email(dee, address);
  }
  home.add_phone(dee, "Dee@Example.org");
  // Bob has the same details and was added first, so a lookup that stopped at the first person
  // found would miss Ann's refusal.
  home.sql(R"(UPDATE persons SET ai_contact_allowed = 0 WHERE name_given != 'Bob';
              UPDATE persons SET is_active = 0 WHERE name_given = 'Cy')");

  // A leading 1, with or without a plus, does not change the number. 415 555 0199 was stored as an
  // email and Dee's address as a phone, and both are still found.
  for (const std::string& recipient :
       {"Änn@Example.org"s, " änn@example.ORG "s, "(415) 555-0100"s, "+14155550100"s,
        "1 415.555.0100"s, "4155550100"s, "kim@example.org"s, "i\u0307nes@example.org"s,
        "+1 (415) 555-0199"s, "dee@example.org"s, std::string(30'000, 'X') + "@EXAMPLE.ORG"}) {
    EXPECT_EQ(
        send(sms_request(recipient, "Hi")),
        fmt::format(R"(403 {{"error":"contact_consent_denied","recipient":"{}"}})", recipient))
        << recipient.substr(0, 40);
  }
  // The first holds Ann's digits but is an email address, the second differs in its last digit,
  // and the last is the number of inactive Cy.
  for (const char* recipient : {"4155550100@example.org", "4155550101", "handle", kPhone}) {
    EXPECT_THAT(send(sms_request(recipient, "Hi")), is_queued_as("pending")) << recipient;
  }
}

TEST_F(GatewayRoutes, ADenyRuleBlocksWhateverElseMatches) {
  const std::string card = "4111 1111 1111 1111";
  // "password" alone just flags a message, so the card number must win whether it stands before or
  // after it, in the subject or the body. No-break spaces and full-width digits are read as their
  // plain forms.
  for (const std::string& request :
       {sms_request(kPhone, card), sms_request(kPhone, "password " + card),
        email_request("password", card), email_request(card, "password"),
        sms_request(kPhone, text::replace_all(card, " ", "\u00A0")),
        sms_request(kPhone, text::replace_all(card, "1", "１"))}) {
    EXPECT_THAT(send(request), is_blocked_by("Credit card")) << request;
  }
  // Two deny rules match here, and the answer names one of them.
  EXPECT_THAT(send(sms_request(kPhone, card + " 078-05-1120")), is_blocked_by("Social Security"));
  EXPECT_THAT(send(sms_request(kPhone, "API_KEY = x")), is_blocked_by("API key"));
  EXPECT_THAT(statuses(), IsEmpty());

  EXPECT_THAT(send(email_request("Password", "Hi")), is_queued_as("flagged"));
  // Subject and body are not joined into one word, so "pass" and "word" do not make the flagged
  // one.
  EXPECT_THAT(send(email_request("pass", "word")), is_queued_as("pending"));
}

TEST_F(GatewayRoutes, OwnRulesHoldBesideOneThatIsInvalid) {
  // The unclosed parenthesis makes this pattern invalid. It is skipped with a warning and must not
  // take the rule after it down too.
  must(home.db().insert_content_filter(
      {.id = "bad", .pattern = "(", .pattern_type = "regex", .action = "deny"}));
  must(home.db().insert_content_filter(
      {.id = "own", .pattern = "GRÜN.", .pattern_type = "literal", .action = "deny"}));
  testing::internal::CaptureStderr();
  EXPECT_EQ(send(sms_request(kPhone, "so Grün.")),
            R"(400 {"error":"content_blocked","filter":"own","description":"Filter own"})");
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              StartsWith("Warning: Skipping invalid filter 'bad': Invalid regex: "));
  // The dot of a literal rule is a plain dot. Read as a regex it would match the final "e" and
  // block this text.
  EXPECT_THAT(send(sms_request(kPhone, "grüne")), is_queued_as("pending"));
}

TEST_F(GatewayRoutes, EachEntryIsDecidedOnceAndItsAgentIsTold) {
  const test::FakeServer webhook([](const test::Received&) { return test::http_answer(204, ""); });
  must(home.db().set_api_key_webhook("bot", webhook.url() + "/hook"));
  for (const char* id : {"m1", "m2", "m3"}) queue(id);

  home.record_osascript();
  // The text breaks off after the first digit of the time, which changes with each run.
  const std::string sent = R"({"action_id":"m1","status":"sent","sent_at":"2)";
  const std::string denied = R"({"action_id":"m2","status":"denied")";
  const std::string failed =
      R"({"action_id":"m3","status":"failed","error_message":"Send failed: no")";
  const std::string ok = R"(200 {"success":true,"data":)";
  EXPECT_THAT(approve("m1"), StartsWith(ok + sent));
  EXPECT_EQ(deny("m2"), ok + denied + "}}");
  // From here the script fails, and its error text is trimmed before it is stored.
  home.record_osascript({.status = 1, .err = " no\n"});
  EXPECT_EQ(approve("m3"), ok + failed + "}}");

  EXPECT_EQ(approve("m1"), refused(400, "Cannot approve: status is sent"));
  EXPECT_EQ(approve("m2"), refused(400, "Cannot approve: status is denied"));
  EXPECT_EQ(deny("m3"), refused(400, "Cannot deny: status is failed"));
  EXPECT_THAT(statuses(), ElementsAre("sent", "denied", "failed"));
  // One script each for m1 and m3. The refused second approvals ran none.
  EXPECT_EQ(home.recorded_scripts().size(), 2);

  const std::vector<test::Received> notices = webhook.received();
  const std::string whom = R"(,"recipient":"+15551234567","channel":"sms"})";
  ASSERT_EQ(notices.size(), 3);
  // A notice carries the same fields as the answer to the approval, followed by the recipient and
  // the channel.
  EXPECT_THAT(notices[0].body, AllOf(StartsWith(sent), EndsWith("+00:00\"" + whom)));
  EXPECT_EQ(notices[1].body, denied + whom);
  EXPECT_EQ(notices[2].body, failed + whom);
  EXPECT_EQ(notices[0].headers.at("user-agent"), "kinfolio-gateway/1.0");

  EXPECT_THAT(ask("GET", "/gateway/actions/m3"), StartsWith(ok + failed + R"(,"sent_at":"2)"));
  key = test::add_agent(home.db(), "other");
  // An entry of another agent looks just like one that does not exist.
  EXPECT_EQ(ask("GET", "/gateway/actions/m3"), refused(404, "Action not found"));
}

TEST_F(GatewayRoutes, ASentMessageThatCannotBeRecordedIsNotSentAgain) {
  home.record_osascript();
  queue("m1");
  // Stops just the update that writes sent_at. The earlier change to "approved" goes through, so
  // the failure falls after the message was sent.
  home.sql(R"(CREATE TRIGGER broken BEFORE UPDATE OF sent_at ON communication_queue
              BEGIN SELECT RAISE(ABORT, 'no'); END)");
  EXPECT_EQ(approve("m1"), "no answer");
  // The status was set before sending, so a second approval finds "approved" and is refused.
  // Setting it afterwards would let the message go out twice.
  EXPECT_EQ(approve("m1"), refused(400, "Cannot approve: status is approved"));
  EXPECT_EQ(home.recorded_scripts().size(), 1);
}

TEST_F(GatewayRoutes, AFailedWebhookIsOnlyAWarning) {
  const test::FakeServer redirecting([](const test::Received&) {
    return "HTTP/1.1 307 Moved\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n";
  });
  // A redirect counts as a failure, and the URL's scheme must be in small letters. Nothing listens
  // on the free port, and the details of that error are left open.
  const std::pair<std::string, std::string> cases[] = {
      {redirecting.url(), "Webhook returned HTTP 307\n"},
      {"HTTP://127.0.0.1/", "Invalid webhook URL: must start with http:// or https://\n"},
      {fmt::format("http://127.0.0.1:{}", test::free_port()), "HTTP request failed: "},
  };
  for (const auto& [url, complaint] : cases) {
    // Clears the entry of the previous case, so that m1 can be queued again undecided.
    home.sql("DELETE FROM communication_queue");
    queue("m1");
    must(home.db().set_api_key_webhook("bot", url));
    testing::internal::CaptureStderr();
    EXPECT_THAT(deny("m1"), StartsWith("200 "));
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                StartsWith("Warning: Webhook delivery failed for action m1: " + complaint));
  }
  // Following the redirect would have added a second request to this server.
  EXPECT_EQ(redirecting.received().size(), 1);
}

TEST_F(GatewayRoutes, TextsGoToMessagesByTheirOwnServiceAndCannotLeaveTheirQuotes) {
  // Both the backslash and the quote need escaping. If just the quote were escaped, the backslash
  // already in the text would pair with the added one, and the quote would end the script's
  // string.
  QueueEntry entry = test::text_message("m1", R"(a\" & do shell script "x)");
  const auto deliver = [&](const char* channel) {
    entry.channel = channel;
    return test::error_of(execute::execute_send(home.db(), entry));
  };
  // The error is recognised whatever its case, and the user is told what to do instead of seeing
  // the script's own text.
  home.record_osascript({.status = 1, .err = "NOT Authorized"});
  EXPECT_THAT(deliver("sms"), StartsWith("Permission required. Grant access in: System Settings"));
  home.record_osascript({.status = 1, .err = "Can't get account 1"});
  EXPECT_EQ(deliver("imessage"),
            "Messages.app is not set up. Open Messages.app and sign in first.");
  EXPECT_EQ(deliver("Sms"), "Unknown channel: Sms");
  // A script cannot hold a NUL, and a part of a message must not go out for the whole.
  entry.body = std::string("a\0b", 3);
  EXPECT_NE(deliver("sms"), "(no error)");

  const auto sends = HasSubstr(R"(send "a\\\" & do shell script \"x" to targetBuddy)");
  // Two scripts for four calls: the unknown channel and the body with a NUL were refused before a
  // script ran.
  EXPECT_THAT(home.recorded_scripts(), ElementsAre(AllOf(HasSubstr("type = SMS"), sends),
                                                   AllOf(HasSubstr("type = iMessage"), sends)));
}

TEST_F(GatewayRoutes, EmailGoesThroughTheSignedInAccount) {
  const test::FakeServer gmail([](const test::Received&) { return test::http_answer(200, "{}"); });
  QueueEntry entry = test::text_message("m1", "Hi");
  entry.channel = "email";
  entry.recipient_address = "ann@example.org";
  const auto deliver = [&] {
    // Just the sending address is replaced, so the token stored below must not need a refresh.
    return execute::execute_send(home.db(), entry, {.gmail_send = gmail.url()});
  };
  EXPECT_EQ(test::error_of(deliver()), "Gmail not configured. Run setup first.");

  must(home.db().save_oauth_token("google",
                                  {.email = "me@example.org",
                                   .refresh_token = "r",
                                   .access_token = "t",
                                   .expires_at = Timestamp::now().unix_seconds + kSecondsPerHour}));
  must(deliver());
  ASSERT_EQ(gmail.received().size(), 1);
  // The entry was built as a text message, and the mail goes out with a substitute subject.
  EXPECT_THAT(gmail.received()[0].body,
              HasSubstr(crypto::to_base64url(
                  "From: me@example.org\r\nTo: ann@example.org\r\nSubject: (no subject)\r\n"
                  "Content-Type: text/plain; charset=utf-8\r\n\r\nHi")));
}

}  // namespace
}  // namespace kinfolio::cli::gateway
