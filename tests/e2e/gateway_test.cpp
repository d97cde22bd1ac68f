/*
 * Runs the gateway as separate processes against a temporary home and checks what its users see:
 * HTTP answers, terminal screens, command output and the rows left in the store. Sends enter the
 * queue over HTTP or by direct insertion, wait there for a decision from an HTTP request or the
 * approval screen, and leave a recorded script if the decision was to send. The fixtures share one
 * home, one agent key and that recorder. The process tests add kills, a full disk, broken requests
 * and racing servers, then compare the answers a client got with the rows that were stored.
 */
#include "support/gateway.h"

#include <atomic>
#include <csignal>
#include <future>
#include <random>

#include "base/crypto.h"
#include "base/text.h"
#include "net/socket.h"
#include "platform/paths.h"

#include "support/fake_server.h"
#include "support/store_checks.h"

namespace kinfolio {
namespace {

using test::must;
using test::RunningGateway;
using test::Terminal;
using test::text_message;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

constexpr const char* kPhone = "+15551234567";
constexpr const char* kOk = "HTTP/1.1 200 OK\r\n";

// Cuts out as many characters after the key as a freshly made Uuid has in text form. The answer
// must contain the key: otherwise find() gives npos, the sum wraps round to a small offset, and
// unrelated text comes back.
std::string action_id(const std::string& answer) {
  constexpr std::string_view kKey = R"("action_id":")";
  return answer.substr(answer.find(kKey) + kKey.size(), Uuid().to_string().size());
}

class GatewayTest : public test::HomeTest {
 protected:
  // Recording starts before a test body can launch a gateway, so home.recorded_scripts() covers
  // each approval made in the test.
  GatewayTest() { home.record_osascript(); }

  /// The output of a `gateway` command that must succeed.
  std::string gateway(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "gateway");
    const test::Outcome outcome = home.run(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
  }

  // Writes straight to the store, past the HTTP checks and filters, so a test can choose the id
  // and fields itself.
  void queue(const QueueEntry& entry) { must(home.db().insert_queue_entry(entry)); }
  // Gives rows as "id|status", for example "m1|sent", sorted by id and not by the time of the
  // decision.
  std::vector<std::string> statuses() {
    return home.rows("SELECT id, status FROM communication_queue ORDER BY id");
  }

  // The key that the agent "bot" authenticates with. Members are initialised before the
  // constructor's body, so the agent exists from the start of each test.
  const std::string key = test::add_agent(home.db(), "bot");
};

class GatewayProcess : public GatewayTest {
 protected:
  /// A background gateway is nobody's child, and must not outlive a test that failed.
  ~GatewayProcess() override {
    // A test that stops the gateway itself must reset background_pid first, or this would signal a
    // process id that the system may have given to something else.
    if (background_pid) kill(*background_pid, SIGKILL);
  }

  // Port 0 lets the system pick a free port, so the real one has to be read from the log. Both
  // files are read as soon as the command returns: this relies on `start` not returning before the
  // daemon has written its process id and is listening.
  uint16_t start_in_background() {
    EXPECT_EQ(gateway({"start", "--port", "0"}),
              fmt::format("Starting gateway daemon on port 0...\nLog file: {}\n"
                          "Stop with: kinfolio gateway stop\n",
                          log_file.string()));
    background_pid = std::stoi(home.read(pid_file));
    return test::listening_port(home.read(log_file));
  }

  const std::filesystem::path pid_file = must(platform::data_directory()) / "gateway.pid";
  const std::filesystem::path log_file = must(platform::data_directory()) / "gateway.log";
  // Set by start_in_background(); empty while there is no background gateway to clean up.
  std::optional<int> background_pid;
};

TEST_F(GatewayProcess, InTheForegroundItServesUntilCtrlC) {
  RunningGateway server(home);
  const std::string id =
      action_id(server.ask("POST /gateway/send", key, test::sms_request(kPhone, "Lunch?")));
  // The send has been answered but not approved, so nothing may have gone out yet. The approval
  // below makes the difference, and it carries no key.
  EXPECT_THAT(home.recorded_scripts(), IsEmpty());
  EXPECT_THAT(server.ask("POST /gateway/queue/" + id + "/approve"), StartsWith(kOk));
  EXPECT_THAT(home.recorded_scripts(), ElementsAre(HasSubstr("send \"Lunch?\"")));
  EXPECT_THAT(server.ask("GET /gateway/actions/" + id, key), HasSubstr(R"("status":"sent")"));
  // The process id file of the running server is what a second start reports, so this check has to
  // come before the interrupt.
  EXPECT_EQ(home.run({"gateway", "start"}).err,
            "Error: Gateway already running (PID " + home.read(pid_file) + ")\n");

  server.screen.signal(SIGINT);
  EXPECT_EQ(server.screen.await_exit(), 0);
  // The banner repeats the requested port 0, while the listening line names the port that was
  // really bound.
  EXPECT_THAT(server.screen.await("Gateway stopped").text(),
              StartsWith(fmt::format("Loaded 4 content filter(s)\n"
                                     "Starting gateway server on port 0...\n"
                                     "Press Ctrl+C to stop\n"
                                     "Gateway server listening on 0.0.0.0:{}\n\n"
                                     "Received Ctrl+C, shutting down...\nGateway stopped",
                                     server.port)));
  // Leaving by Ctrl+C removes the process id file; a leftover would name a process that is gone.
  EXPECT_FALSE(exists(pid_file));
}

TEST_F(GatewayProcess, InTheBackgroundItListensAtOnceAndLogsNothingSecret) {
  const uint16_t port = start_in_background();
  const std::string body = test::sms_request(kPhone, "confidential");
  const std::string request = test::gateway_request("POST /gateway/send", key, body);
  const std::string queued = test::exchange(port, request);
  ASSERT_THAT(queued, StartsWith(kOk));
  EXPECT_EQ(gateway({"status"}),
            fmt::format("Gateway Status\n──────────────\nStatus:       Running (PID {})\n"
                        "Log file:     {}\nPending:      1 message(s)\nAPI Keys:     1 active\n",
                        *background_pid, log_file.string()));

  // Everything that can fail with a key or a message at hand.
  test::exchange(port, request.substr(0, request.size() - 1));
  // The byte 0xff never occurs in valid UTF-8, so this key is both wrong and unprintable.
  test::exchange(port, test::gateway_request("POST /gateway/send", key + "\xff", body));
  // Text after the closing brace makes the body invalid JSON, with the secret word right where
  // parsing fails.
  test::exchange(port, test::gateway_request("POST /gateway/send", key, body + "confidential"));
  // From here on the send itself fails, and its error text repeats the secret word. This and the
  // webhook must be set before the approval below, which sets off both failures.
  home.record_osascript({.status = 1, .err = "cannot send confidential"});
  // A free port has no listener, so delivery fails, and the address holds the secret word in its
  // path.
  must(home.db().set_api_key_webhook(
      "bot", fmt::format("http://127.0.0.1:{}/confidential", test::free_port())));
  test::exchange(port, "POST /gateway/queue/" + action_id(queued) + "/approve\n\n");

  const std::string log = home.read(log_file);
  // A dot in this pattern also matches a line break, so ".*" spans whole log lines. Finding both
  // errors proves that the failures above really reached the log; without that, the absence of
  // secrets would prove little.
  EXPECT_THAT(log, MatchesRegex(".20..-..-.. ..:..:... Gateway daemon started on port 0\n"
                                ".*Request error: .*Warning: Webhook delivery failed.*"));
  // Leaving off the first three characters, the "gw_" that keys start with, also catches a key
  // logged without its prefix.
  EXPECT_THAT(log, AllOf(Not(HasSubstr(key.substr(3))), Not(HasSubstr("confidential"))));

  EXPECT_THAT(gateway({"stop"}),
              StartsWith(fmt::format("Sent stop signal to gateway (PID {})\n", *background_pid)));
  // The process has been told to stop, so the destructor must not signal its id any more.
  background_pid.reset();
  // An empty answer means that nobody replied on the port.
  EXPECT_EQ(test::exchange(port, "GET /gateway/health\n\n"), "");
}

// The listener holds its port for the whole test. In background mode the bind fails in the daemon,
// yet the command that started it must still report the error and exit with 1.
TEST_F(GatewayProcess, ATakenPortFailsTheStartAndLeavesNoPidFile) {
  const net::Listener taken = must(net::Listener::bind(net::kAllInterfaces, 0));
  std::vector<std::string> command{"gateway", "start", "--port", std::to_string(taken.port())};
  for (const char* mode : {"background", "foreground"}) {
    const test::Outcome outcome = home.run(command);
    EXPECT_EQ(outcome.status, 1) << mode;
    EXPECT_THAT(outcome.err, AllOf(StartsWith("Error: "), HasSubstr("in use")));
    EXPECT_FALSE(exists(pid_file)) << mode;
    // The first pass runs without the flag, in the background; adding it here turns the second
    // pass into a foreground start.
    command.emplace_back("--foreground");
  }
  // The background daemon also logs its failure, besides passing it to the starting command.
  EXPECT_THAT(home.read(log_file), HasSubstr("] Gateway daemon error: "));
  // With no process id file there is nothing to stop. The helper expects status 0, so this counts
  // as success and not as an error.
  EXPECT_EQ(gateway({"stop"}), "Gateway is not running\n");
}

// Damages one valid request in many ways and checks that the same server still answers afterwards.
// The body has nested arrays, an exponent and a surrogate pair, so that a changed byte can land in
// many different parts of the parsing.
TEST_F(GatewayProcess, AfterAnyBytesTheNextClientIsServed) {
  const uint16_t port = start_in_background();
  const std::string valid =
      test::gateway_request("POST /gateway/send", key,
                            R"({"channel":"sms","recipient_address":"a@b","body":"Hi",)"
                            R"("context":{"a":[1,2e3,"\ud83d\ude00"]}})");
  // Raised above the 150 requests below; otherwise the rate limit could turn them away before
  // their damaged parts were looked at.
  home.sql("UPDATE api_keys SET rate_limit_per_hour = 1000, rate_limit_per_day = 1000");
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int i = 0; i < 150; ++i) {
    std::string bytes = valid;
    bytes[random() % bytes.size()] = static_cast<char>(random());
    // Rounds 0, 10, 20 and so on up to 140 also cut the request short, to anything from no bytes
    // at all to one byte less than the whole.
    if (i % 10 == 0) bytes.resize(random() % bytes.size());
    // Closing without a word is as acceptable as an HTTP answer, because a cut request may never
    // be complete. Anything else is not.
    EXPECT_THAT(test::exchange(port, bytes), AnyOf(IsEmpty(), StartsWith("HTTP/1.1 ")));
  }
  // The announced length does not fit in 32 bits, and no body follows. The server must refuse on
  // the header alone and not wait for the data.
  EXPECT_THAT(test::exchange(port, "POST /gateway/send\nContent-Length: 99999999999\n\n"),
              EndsWith("\r\n\r\nBad Request"));
  EXPECT_THAT(test::exchange(port, "GET /gateway/health\n\n"), StartsWith(kOk));
  // Some damaged requests may still have been valid and queued, but none was approved.
  EXPECT_THAT(home.recorded_scripts(), IsEmpty());
}

// Each round starts a new server on the same store, so rows pile up over the rounds and the checks
// run against a store that has been through several kills.
TEST_F(GatewayProcess, EverySendThatWasAnsweredSurvivesAKill) {
  home.sql("UPDATE api_keys SET rate_limit_per_hour = 1000000, rate_limit_per_day = 1000000");
  const int rounds = test::kill_rounds();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    RunningGateway server(home);
    const auto send = [&] {
      return server.ask("POST /gateway/send", key, test::sms_request(kPhone, "password"));
    };
    // The first send finishes before the killer is launched, so each round has an answered send to
    // look for.
    std::vector<std::string> answers{send()};
    // The kill comes at a different point of a steady stream of sends in each round.
    auto killer = std::async(std::launch::async, [&] {
      // The delay grows by 1.7 ms a round and wraps at 20 ms: round 0 waits 0 µs, round 11 waits
      // 18,700 µs and round 12 waits 400 µs. It takes 200 rounds before a delay comes back.
      std::this_thread::sleep_for(std::chrono::microseconds(round * 1700 % 20'000));
      server.screen.signal(SIGKILL);
    });
    while (answers.back().starts_with(kOk)) answers.push_back(send());
    killer.wait();
    // A process ended by a signal is reported the way shells do it, as 128 plus the signal number.
    EXPECT_EQ(server.screen.await_exit(), 128 + SIGKILL);

    // The last answer is the one that ended the loop, so it is no promise that the entry was kept.
    answers.pop_back();
    ASSERT_THAT(answers, Not(IsEmpty()));
    const std::vector<std::string> stored = statuses();
    EXPECT_THAT(stored, Each(EndsWith("|flagged")));
    // Checks one direction, with no comparison of counts: the kill may fall after an entry was
    // stored and before its answer went out, which leaves a row that no client knows of.
    for (const std::string& answer : answers) {
      EXPECT_THAT(stored, Contains(action_id(answer) + "|flagged"));
    }
    EXPECT_THAT(test::store_faults(home), IsEmpty());
  }
}

TEST_F(GatewayProcess, ASendThatFindsTheDiskFullIsNotAnsweredAsQueued) {
  home.sql("UPDATE api_keys SET rate_limit_per_hour = 1000000, rate_limit_per_day = 1000000");
  // Caps file size at what the database has now, so that it cannot grow and sends soon run out of
  // room. The cap is in place before the server starts.
  home.limit_file_size(std::filesystem::file_size(must(Database::default_path())));
  RunningGateway server(home);
  // Ends the loop if the cap has no effect; the assertion after it then fails instead of the test
  // running on.
  constexpr size_t kMostSends = 2000;
  std::vector<std::string> answers;
  do {
    answers.push_back(server.ask("POST /gateway/send", key, test::sms_request(kPhone, "Lunch?")));
  } while (answers.back().starts_with(kOk) && answers.size() < kMostSends);
  ASSERT_LT(answers.size(), kMostSends);

  EXPECT_THAT(answers.back(), Not(StartsWith("HTTP/1.1 2")));
  answers.pop_back();
  // The file had room for the first few.
  EXPECT_THAT(answers, Not(IsEmpty()));
  const std::vector<std::string> stored = statuses();
  // Unlike after a kill, the counts must agree: the server lived to refuse the last send, so that
  // send may not leave a row behind.
  EXPECT_EQ(stored.size(), answers.size());
  for (const std::string& answer : answers) {
    EXPECT_THAT(stored, Contains(action_id(answer) + "|pending"));
  }
  EXPECT_THAT(test::store_faults(home), IsEmpty());
}

TEST_F(GatewayProcess, AnImportAndAStreamOfSendsBothGoThrough) {
  home.sql("UPDATE api_keys SET rate_limit_per_hour = 1000000, rate_limit_per_day = 1000000");
  // Enough for the import to hold the lock longer than one batch, and so commit more than once.
  // The sanitizers make it about ten times slower.
#if defined(__SANITIZE_ADDRESS__)
  constexpr size_t kRecords = 2500;
#else
  constexpr size_t kRecords = 25000;
#endif
  std::string companies = "company_name,phone,email,city\n";
  for (size_t i = 0; i < kRecords; ++i) {
    companies += fmt::format("Firm {0} Ltd,{0},{0}@x.org,Oslo\n", i);
  }
  const std::string file = home.write("in.csv", companies).string();
  RunningGateway server(home);

  // Both atomics are shared with the sender thread by reference and are declared before its
  // future, so they outlive the thread.
  std::atomic<bool> importing = true;
  std::atomic<size_t> sent = 0;
  auto sender = std::async(std::launch::async, [&] {
    std::vector<std::string> answers;
    while (importing) {
      answers.push_back(server.ask("POST /gateway/send", key, test::sms_request(kPhone, "Hi")));
      ++sent;
    }
    return answers;
  });
  // Also when a check below fails: the future would otherwise wait for the sender for ever.
  struct StopOnExit {
    std::atomic<bool>& flag;
    // Locals are destroyed in reverse order. As this guard is declared after the future, it lowers
    // the flag before the future's destructor waits for the thread.
    ~StopOnExit() { flag = false; }
  } const stop_sending{importing};
  Terminal importer = home.start({"import", file});
  importer.await_output("Importing: ");
  // Taken once the import has announced itself, so that sends answered before it began do not
  // count towards `during`.
  const size_t before = sent;
  importer.await(fmt::format("Created {} organizations", kRecords));
  const size_t during = sent - before;
  EXPECT_EQ(importer.await_exit(), 0);
  // Must come before sender.get(), which waits for the loop that this flag ends.
  importing = false;
  const std::vector<std::string> answers = sender.get();

  // Sends were taken while the import ran, in the gaps that it leaves between its commits.
  EXPECT_GT(during, 0U);
  // A send that meets the import's lock has to wait its turn and succeed, not come back with an
  // error.
  EXPECT_THAT(answers, Each(StartsWith(kOk)));
  const std::vector<std::string> stored = statuses();
  EXPECT_EQ(stored.size(), answers.size());
  for (const std::string& answer : answers) {
    EXPECT_THAT(stored, Contains(action_id(answer) + "|pending"));
  }
  EXPECT_THAT(home.rows("SELECT COUNT(*) FROM persons"), ElementsAre(std::to_string(kRecords)));
  EXPECT_THAT(test::store_faults(home, {.organizations = 1}), IsEmpty());
}

// Several servers share one store and get opposite decisions on the same entry at the same time,
// so the claim has to be settled in the store and not in the memory of one process.
TEST_F(GatewayProcess, OfRacingDecidersExactlyOneWins) {
  // Declared before the servers, so it is still there to receive until they are gone.
  const test::FakeServer webhook([](const test::Received&) { return test::http_answer(204, ""); });
  must(home.db().set_api_key_webhook("bot", webhook.url()));
  std::vector<RunningGateway> servers;
  for (int i = 0; i < 3; ++i) {
    servers.emplace_back(home);
    // A start refuses while this file names a running gateway; removing it lets the next server
    // start beside the others.
    remove(pid_file);
  }

  constexpr size_t kEntries = 12;
  for (size_t entry = 0; entry < kEntries; ++entry) {
    queue(text_message(std::to_string(entry), "Hi"));
    std::vector<std::future<std::string>> answers;
    for (size_t i = 0; i < servers.size(); ++i) {
      // The denying server rotates: server 0 denies entry 0, server 1 denies entry 4, and the
      // other two approve. Over 12 entries each server denies four times.
      const char* decision = i == entry % servers.size() ? "deny" : "approve";
      const std::string action = fmt::format("POST /gateway/queue/{}/{}", entry, decision);
      // The index and path are copied because both change or end with the loop iteration, while
      // the thread may still be using them.
      answers.push_back(
          std::async(std::launch::async, [&, i, action] { return servers[i].ask(action); }));
    }
    std::vector<std::string> texts;
    for (auto& answer : answers) texts.push_back(answer.get());
    const auto loses = HasSubstr(": status is ");
    EXPECT_THAT(texts, UnorderedElementsAre(StartsWith(kOk), loses, loses));
  }
  // A second winning approval would show up here as more scripts than sent entries.
  EXPECT_EQ(home.recorded_scripts().size(),
            home.rows("SELECT id FROM communication_queue WHERE status = 'sent'").size());
  // One delivery per entry, whether it was approved or denied; the losers must not notify the
  // agent.
  EXPECT_EQ(webhook.received().size(), kEntries);
}

class ApprovalScreen : public GatewayTest {
 protected:
  // Waits for the end of the key help, the last text of the list, so that keys are not pressed
  // before the list has been drawn.
  Terminal open(Terminal::Size size = {}) {
    Terminal screen = home.start({"gateway", "approve"}, size);
    screen.await("[Q]uit");
    return screen;
  }
};

TEST_F(ApprovalScreen, ApprovesAndDeniesFromTheListAndTheDetail) {
  for (const char* id : {"m1", "m2", "m3"}) queue(text_message(id, std::string("Text ") + id));
  Terminal screen = home.open_menu("Gateway (3)");
  // Three presses from 1/3 go to 2, to 3 and then stay at 3: the selection stops at the end and
  // does not wrap.
  screen.await("GATEWAY QUEUE (3 pending)").press("j").press("j").press("j").await("3/3");
  screen.press("a").await("Sent.\n\nPress any key to continue...").press("x").await("2/2");
  screen.press("enter").await("MESSAGE DETAIL").press("d").await("1/1");
  // In the detail, Ctrl+C goes back to the list without deciding; the entry is still there as 1/1.
  screen.press("enter").await("Text m1\n─").press("ctrl+c").await("1/1");

  home.record_osascript({.status = 1, .err = "offline"});
  screen.press("enter")
      .await("MESSAGE DETAIL")
      .press("A")
      .await("Send failed: Send failed: offline");
  // A failed send also takes the entry out of the pending list. The keys pressed next meet an
  // empty list and must do nothing until Q quits.
  screen.press("x").await("  No pending messages.").await("0/0");
  screen.press("a").press("d").press("enter").press("Q");
  EXPECT_EQ(screen.await_exit(), 0);
  EXPECT_THAT(statuses(), ElementsAre("m1|failed", "m2|denied", "m3|sent"));
  // Scripts are in the order of approval, m3 before m1. The failed send to m1 was attempted and so
  // is recorded; the denied m2 is not.
  EXPECT_THAT(home.recorded_scripts(), ElementsAre(HasSubstr("Text m3"), HasSubstr("Text m1")));
}

TEST_F(ApprovalScreen, ShowsAnEntryInFullAndFitsTheListToTheTerminal) {
  // Sixteen lines, one more than the detail shows: the last one must give way to the truncation
  // mark, and the carriage returns must not appear.
  QueueEntry entry = text_message("m1", text::repeat("line\r\n", 15) + "beyond");
  entry.channel = "email";
  entry.recipient_address = "ann@example.org";
  entry.recipient_name = "Ann Lee";
  entry.subject = "A subject of 21 chars";
  entry.agent_context = R"({"b":1,"a":"x"})";
  queue(entry);
  home.sql(
      "UPDATE communication_queue SET status = 'flagged', created_at = '2026-01-02T03:04:05Z'");

  // One column below the wide layout. The subject column holds 20 characters here, so the 21 of
  // this subject become 19 and an ellipsis; at 100 columns, below, it fits whole.
  open({.columns = 99})
      .await(
          "CH      TO               SUBJECT/BODY          AGENT       PRI\n"
          "!EMAIL   Ann Lee          A subject of 21 cha…  bot         nor…\n\n"
          "1/1 [enter] view [a]pprove [d]eny [↑/↓] [q]/esc [Q]uit");
  Terminal screen = open({.columns = 100, .rows = 50});
  screen.await("!EMAIL     Ann Lee               A subject of 21 chars           bot    ");
  // Context keys come out sorted, "a" before "b", though the entry stores them the other way
  // round.
  screen.press("enter").await(fmt::format(
      "MESSAGE DETAIL\n\n!! FLAGGED - Review carefully (matched content filter) !!\n\n"
      "Agent:     bot\nChannel:   EMAIL\nPriority:  normal\nStatus:    flagged\n"
      "Queued:    2026-01-02 03:04\n\nTo:        ann@example.org\n           (Ann Lee)\n\n"
      "Subject:   A subject of 21 chars\n\nMessage:\n{0}\n{1}  ...(truncated)\n{0}\n\n"
      "Context:\n  a: \"x\"\n  b: 1\n\n[a]pprove [d]eny [esc] back [q]uit",
      text::repeat("─", 61), text::repeat("  line\n", 15)));
  EXPECT_EQ(screen.press("q").await_exit(), 0);
}

TEST_F(ApprovalScreen, TheSelectedEntryStaysInSightInALongQueue) {
  // Padded ids sort as text in number order, and the brackets keep "<1>" from matching inside
  // "<10>".
  for (int i = 1; i <= 12; ++i)
    queue(text_message(fmt::format("{:02}", i), fmt::format("<{}>", i)));
  Terminal screen = open({.rows = 10});
  EXPECT_THAT(screen.text(), AllOf(StartsWith("GATEWAY QUEUE (12 pending)"), HasSubstr("<1>")));
  // Eight steps down from entry 1 reach entry 9, which ten rows cannot show without scrolling.
  EXPECT_THAT(screen.type("jjjjjjjj").await("9/12").text(), HasSubstr("<9>"));
}

TEST_F(ApprovalScreen, AKeyActsOnWhatWasDrawnUnlessAnotherDecidedFirst) {
  for (const char* id : {"m1", "m2", "m3"}) queue(text_message(id, std::string("Text ") + id));
  Terminal screen = open();
  // Being urgent, m4 sorts ahead of m1. If the resize redrew from a fresh query, the next key
  // would approve a message that the user had not seen.
  QueueEntry intruder = text_message("m4", "Unseen");
  intruder.priority = "urgent";
  queue(intruder);
  screen.resize({.columns = 120}).press("a").await("Sent.").press("x").await("1/3");

  // The list was reloaded after the send and now holds m4, m2, m3, so one step down selects m2.
  screen.press("j").await("2/3");
  must(home.db().claim_queue_entry("m2", "denied"));
  screen.press("a").await("Error: Cannot approve: status is denied").press("x").await("2/2");
  screen.press("enter").await("MESSAGE DETAIL");
  // Changes the status without sending, as if another process had handled m3 while its detail was
  // open. No script for m3 may therefore appear at the end.
  must(home.db().mark_queue_sent("m3"));
  screen.press("d").await("Error: Cannot deny: status is sent").press("x").await("1/1");

  EXPECT_THAT(statuses(), ElementsAre("m1|sent", "m2|denied", "m3|sent", "m4|pending"));
  EXPECT_THAT(home.recorded_scripts(), ElementsAre(HasSubstr("Text m1")));
}

TEST_F(ApprovalScreen, AnAgentCannotHideOrRewriteWhatIsShown) {
  // A carriage return, the escape sequence for concealed text, a backspace, a one-character
  // sequence introducer and a right-to-left override: each could hide or reorder what a terminal
  // shows.
  const std::string trick = "evil\r\x1b[8m\b\u009b\u202Enice";
  QueueEntry entry = text_message("m1", trick);
  // The line break tries to forge a second "To:" line in the detail.
  entry.recipient_address = trick + "\nTo:        friend";
  entry.recipient_name = entry.subject = trick;
  // In JSON the controls are written as escapes, so they become real characters only after
  // parsing.
  entry.agent_context = R"({"evil\r\u001b[8m":"\u009b\u202e"})";
  queue(entry);
  home.record_osascript({.status = 1, .err = trick});

  Terminal screen = open();
  // Each control character turns into one replacement mark, and the rest of the sequence, "[8m",
  // stays as plain text.
  EXPECT_THAT(screen.press("enter").await("[esc] back").text(),
              AllOf(HasSubstr("  evil��[8m���nice\n"), Not(HasSubstr("\nTo:        friend"))));
  screen.press("a").await("Press any key");
  for (const std::string& shown : {screen.output(), gateway({"history"})}) {
    // The carriage return is looked for together with the word before it, because a bare one is
    // ordinary in terminal output.
    for (const char* control : {"evil\r", "\x1b[8m", "\b", "\u009b", "\u202E"}) {
      EXPECT_THAT(shown, Not(HasSubstr(control)));
    }
  }
}

class GatewayReports : public GatewayTest {};

TEST_F(GatewayReports, TheHistoryIsATableOfTheLatestEntries) {
  EXPECT_EQ(gateway({"history"}), "No messages found.\n");
  test::add_agent(home.db(), "a long-named agent");
  queue(text_message("1", "oldest"));
  QueueEntry mail = text_message("2", "not shown");
  mail.channel = "email";
  mail.api_key_id = "a long-named agent";
  mail.recipient_name = text::repeat("é", 10);
  queue(mail);
  // The first line has 31 characters, one too many for the 30 of the preview, so 27 and three dots
  // remain. The 61 characters of the error below likewise become 57 and three dots.
  queue(text_message("3", std::string(31, 'x') + "\nsecond line"));
  must(home.db().mark_queue_failed("3", std::string(61, 'e')));
  // Builds the seconds from the id, so entry 3 is the newest and a limit of 2 leaves out entry 1.
  home.sql("UPDATE communication_queue SET created_at = '2026-01-02T03:04:0' || id || '+00:00'");

  EXPECT_EQ(gateway({"history", "--limit", "2"}),
            fmt::format(R"(Gateway Message History
───────────────────────

TIMESTAMP            STATUS    AGENT       RECIPIENT             CHANNEL   PREVIEW
───────────────────  ────────  ──────────  ────────────────────  ────────  {}
2026-01-02 03:04:03  FAILED    bot         +15551234567          sms       {}...
  └─ Error: {}...
2026-01-02 03:04:02  pending   a long-...  ééééééé...            email     (no subject)

Showing 2 of 3 entries
Use --limit to show more entries
)",
                        text::repeat("─", 30), std::string(27, 'x'), std::string(57, 'e')));
  // The agent filter takes part of a name in either case. Entry 2 is pending too but belongs to
  // the other agent, and entry 3 has failed, which leaves entry 1.
  EXPECT_THAT(gateway({"history", "--status", "pending", "--agent", "BO"}),
              AllOf(HasSubstr("Filter: status=pending\nFilter: agent=BO\n\n"),
                    EndsWith("oldest\n\nShowing 1 of 1 entries\n")));
  EXPECT_EQ(gateway({"history", "--status", "sent"}),
            "No messages found.\nTry removing filters to see all history.\n");
}

class GatewayKeyCommands : public GatewayTest {
 protected:
  // Commands name a key by its agent and its first 11 characters, never by the whole secret.
  const std::string label = "'bot' (" + key.substr(0, 11) + ")";
};

TEST_F(GatewayKeyCommands, AKeyIsShownOnceAndOnlyItsHashIsKept) {
  home.sql("DELETE FROM api_keys");
  EXPECT_THAT(gateway({"keys", "list"}), StartsWith("No API keys configured.\n"));
  const std::string added = gateway({"keys", "add", "helper"});
  ASSERT_THAT(added, MatchesRegex("Generated new API key for 'helper':\n\n  gw_[0-9a-f]{48}\n\n"
                                  "Store this key securely - it cannot be recovered.\n"
                                  "Key ID: [0-9a-f]{8}\n"));
  // Uses the fixture key's length to cut out the new one, so both must be equally long.
  const std::string secret = added.substr(added.find("gw_"), key.size());
  EXPECT_THAT(home.rows("SELECT key_hash FROM api_keys"),
              ElementsAre(crypto::to_hex(crypto::sha256(secret))));
  // Searching the raw file also finds a copy in a table or column that the query above does not
  // read.
  EXPECT_THAT(home.read(must(Database::default_path())), Not(HasSubstr(secret)));
  // The output of `add` ends with the eight digits of the key id and a line break, hence the cut
  // nine characters from the end.
  EXPECT_EQ(gateway({"keys", "list"}),
            fmt::format("API Keys:\n─────────\n  {} | {} | active | last used: never\n"
                        "    Name: helper\n",
                        added.substr(added.size() - 9, 8), secret.substr(0, 11)));
}

TEST_F(GatewayKeyCommands, ASelectorMustNameExactlyOneKey) {
  test::add_agent(home.db(), "box");
  const std::string several =
      "Multiple keys match 'bo'. Be more specific:\n  box | box\n  bot | bot\n";
  // An unclear selector changes nothing. `revoke` prints the matches and exits with 0, while
  // `webhook` below reports the same text as an error.
  EXPECT_EQ(gateway({"keys", "revoke", "bo"}), several);
  EXPECT_EQ(gateway({"keys", "revoke", "x"}), "No key found matching 'x'\n");
  EXPECT_EQ(home.run({"gateway", "keys", "webhook", "bo"}).err, "Error: " + several);
  EXPECT_EQ(home.run({"gateway", "keys", "allowlist", "list", "x"}).status, 1);

  EXPECT_EQ(gateway({"keys", "revoke", key.substr(0, 11)}), "Revoked key " + label + "\n");
  EXPECT_EQ(gateway({"keys", "revoke", "bot"}), "Key 'bot' is already revoked\n");
  // Excluding line breaks ties each status to the name on its own line.
  EXPECT_THAT(gateway({"keys", "list"}), MatchesRegex(".*box[^\n]*active.*bot[^\n]*REVOKED.*"));
  EXPECT_THAT(gateway({"status"}), EndsWith("API Keys:     1 active\n"));
}

TEST_F(GatewayKeyCommands, PatternsAreAddedOnceAndRemoved) {
  const auto allowlist = [&](const char* verb, const char* pattern) {
    return gateway({"keys", "allowlist", verb, "bot", pattern});
  };
  // The tail shared by three answers: adding a pattern twice or removing an unknown one leaves the
  // list as it was.
  const std::string one = " allowlist (1 pattern):\n  - *@a.org\n";
  EXPECT_EQ(allowlist("set", "*@a.org"),
            "Added '*@a.org' to allowlist for " + label + "\n\nCurrent" + one);
  EXPECT_EQ(allowlist("add", "*@a.org"),
            "Pattern '*@a.org' already in allowlist for " + label + "\n\nCurrent" + one);
  EXPECT_EQ(allowlist("remove", "x"),
            "Pattern 'x' not found in allowlist for " + label + "\n\nRemaining" + one);
  EXPECT_THAT(gateway({"keys", "allowlist", "list", "bot"}),
              HasSubstr("─\n1 pattern:\n  *@a.org (added 20"));
  // Removing the last pattern lifts the restriction instead of blocking all recipients, so the
  // command says so.
  EXPECT_EQ(allowlist("remove", "*@a.org"),
            "Removed '*@a.org' from allowlist for " + label +
                "\n\nAllowlist is now empty (key is unrestricted)\n");
  EXPECT_THAT(gateway({"keys", "allowlist", "list", "bot"}),
              HasSubstr("No patterns configured (unrestricted)\n\nAdd patterns with:\n"
                        "  kinfolio gateway keys allowlist add bot <pattern>\n"));
}

TEST_F(GatewayKeyCommands, AWebhookIsSetShownAndRemoved) {
  // 51 characters in all, one more than `keys list` shows: there it is cut to 47 and three dots.
  const std::string url = "https://agent.example/" + std::string(29, 'x');
  EXPECT_THAT(gateway({"keys", "webhook", "bot", url}),
              StartsWith("Set webhook URL for " + label + ":\n  " + url + "\n\n"));
  EXPECT_EQ(home.run({"gateway", "keys", "webhook", "bot", "ftp://x"}).err,
            "Error: Invalid webhook URL: must start with http:// or https://\n");
  // The refused ftp address must not have replaced the earlier one.
  EXPECT_THAT(gateway({"keys", "webhook", "bot"}), HasSubstr("URL: " + url + "\n\nTo change: "));
  EXPECT_THAT(gateway({"keys", "list"}), EndsWith("    Webhook: " + url.substr(0, 47) + "...\n"));
  // With both an address and --remove given, the removal wins.
  EXPECT_EQ(gateway({"keys", "webhook", "bot", url, "--remove"}),
            "Removed webhook URL for " + label + "\n");
  EXPECT_THAT(gateway({"keys", "webhook", "bot"}), HasSubstr("─\nNo webhook configured\n"));
}

}  // namespace
}  // namespace kinfolio
