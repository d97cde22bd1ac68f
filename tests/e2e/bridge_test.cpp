/*
 * Runs the bridge commands and talks to the running server over a local socket. start launches a
 * foreground bridge and stores its port, which post needs; the configured secret and token must be
 * s3 and tok for signed requests to pass. The tests watch terminal output, exit status, stored
 * settings and the PID file, and a fake server plays the agent service for the health check.
 */
#include <csignal>

#include "cli/bridge/signing.h"
#include "net/socket.h"
#include "platform/paths.h"

#include "support/fake_server.h"
#include "support/home.h"

namespace kinfolio {
namespace {

using test::must;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

class BridgeCommand : public test::HomeTest {
 protected:
  /// Starts a bridge on a port that the system chooses.
  test::Terminal start() {
    test::Terminal screen = home.start({"bridge", "start", "-f", "-p", "0"});
    const std::string text = screen.await("listening on localhost:").text();
    port = static_cast<uint16_t>(std::stoi(text.substr(text.rfind(':') + 1)));
    return screen;
  }

  std::string post(std::string_view path, std::string_view body, std::string_view secret = "s3") {
    // The same stamp goes into the header and the signature, which covers stamp and body. Another
    // secret gives a signature that the bridge refuses with 401.
    const std::string now = std::to_string(Timestamp::now().unix_seconds);
    return test::exchange(
        port, fmt::format("POST {} HTTP/1.1\r\nX-Bridge-Token: tok\r\nX-Bridge-Timestamp: {}\r\n"
                          "X-Bridge-Signature: {}\r\nContent-Length: {}\r\n\r\n{}",
                          path, now, cli::bridge::compute_signature(secret, now, body), body.size(),
                          body));
  }

  std::string post_message(std::string_view id, std::string_view secret = "s3") {
    // The doubled braces are for fmt. The id goes in unescaped, so a caller can pass JSON escapes.
    constexpr auto kBody = R"({{"id":"{}","recipient":"Ann","content":"Hi","channel":"sms"}})";
    return post("/bridge/outbound", fmt::format(kBody, id), secret);
  }

  std::string bridge(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "bridge");
    const test::Outcome outcome = home.run(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
  }

  std::string setting(std::string_view key) { return must(home.db().get_setting(key)).value(); }

  const std::filesystem::path pid_file = must(platform::data_directory()) / "bridge.pid";
  uint16_t port = 0;
};

TEST_F(BridgeCommand, CtrlCListsWhatCameUpToTheFirstKillRequest) {
  bridge({"config", "--secret", "s3", "--token", "tok"});
  test::Terminal screen = start();
  EXPECT_THAT(post_message("m1"), EndsWith(R"({"success":true,"data":null})"));
  EXPECT_THAT(post_message("forged", "guess"), StartsWith("HTTP/1.1 401 Unauthorized"));
  // Announces 100 bytes, sends five and gets no answer; this is the "Bridge error" line in the
  // output below.
  EXPECT_EQ(test::exchange(port, "POST /bridge/kill\nContent-Length: 100\n\nshort"), "");
  // The raw string leaves the escapes to the JSON reader. The line break must not reach the screen
  // as such: it turns into the first of the two spaces after 2J.
  post_message(R"(m2\u001b[2J\n)");
  post("/bridge/kill", "");
  // Still accepted, but missing from the output, which ends at the kill request.
  EXPECT_THAT(post_message("late"), StartsWith("HTTP/1.1 200 OK"));

  screen.signal(SIGINT);
  EXPECT_EQ(screen.await_exit(), 0);
  // The dot in Ctrl.C matches the plus sign, which has a meaning of its own in a pattern. No line
  // may appear for the forged message.
  EXPECT_THAT(screen.await("Bridge stopped").text(),
              MatchesRegex(".*\nReceived Ctrl.C, shutting down...\n"
                           "Bridge server shutting down\n"
                           "Received outbound message: m1 -> Ann via sms\n"
                           "Bridge error: [^\n]*\n"
                           "Received outbound message: m2[^\n]*2J  -> Ann via sms\n"
                           "Kill request received: no reason\n"
                           "Bridge stopped\n*"));
  EXPECT_FALSE(exists(pid_file));
}

TEST_F(BridgeCommand, RunsOnceAndIsStoppedFromAnotherShell) {
  test::Terminal screen = start();
  const std::string pid = home.read(pid_file);
  EXPECT_EQ(home.run({"bridge", "start", "-f"}).err,
            "Error: Bridge already running (PID " + pid + ")\n");

  // A bridge answers the health check as the agent service does.
  bridge({"config", "--pelagor-port", std::to_string(port)});
  const std::string status = bridge({"status"});
  EXPECT_THAT(status,
              StartsWith("Bridge Status\n─────────────\nStatus:       Running (PID " + pid));
  EXPECT_THAT(status, HasSubstr("Pelagor:      ok (uptime "));

  EXPECT_THAT(bridge({"stop"}), StartsWith("Sent stop signal to bridge (PID " + pid + ")\n"));
  EXPECT_EQ(screen.await_exit(), 128 + SIGTERM);

  // The process has ended, so this number is stale. status only reports that; stop also removes
  // the file.
  home.write(pid_file, pid);
  EXPECT_THAT(bridge({"status"}), HasSubstr("Stopped (stale PID file)\n"));
  EXPECT_EQ(bridge({"stop"}), "Bridge was not running (stale PID file removed)\n");
  EXPECT_FALSE(exists(pid_file));
}

TEST_F(BridgeCommand, AFileWithoutAProcessIdNamesNoProcess) {
  // Asks `status`: were this broken, `stop` would signal every process of the user.
  for (const char* content : {"0", "-1", "4294967295", "text", ""}) {
    // 0 and -1 address whole groups of processes in kill, and 4294967295 becomes -1 when cut to 32
    // bits.
    home.write(pid_file, content);
    EXPECT_THAT(bridge({"status"}), HasSubstr("Status:       Stopped\n")) << content;
  }
  EXPECT_EQ(bridge({"stop"}), "Bridge is not running\n");
}

TEST_F(BridgeCommand, AStartThatDoesNotServeLeavesNoProcessIdFile) {
  // Without -f nothing is served, but a missing secret is still made and stored.
  EXPECT_THAT(bridge({"start"}), StartsWith("Generated new shared secret\nBackground mode not"));
  EXPECT_THAT(setting("bridge_shared_secret"), MatchesRegex("[0-9a-f]{64}"));
  EXPECT_FALSE(exists(pid_file));

  // Holding the port makes the bind fail after the start text is printed; no PID file may remain
  // even then.
  const net::Listener taken = must(net::Listener::bind(net::kLoopback, 0));
  const auto outcome = home.run({"bridge", "start", "-f", "-p", std::to_string(taken.port())});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.out, EndsWith("Press Ctrl+C to stop\n"));
  EXPECT_THAT(outcome.err, StartsWith("Error: Address already in use"));
  EXPECT_FALSE(exists(pid_file));
}

TEST_F(BridgeCommand, ConfigShowsCredentialsOnlyWhenItMakesThem) {
  EXPECT_THAT(bridge({"config"}),
              EndsWith("Secret:       (not set)\nToken:        (not set)\nPelagor port: 9801\n"));
  EXPECT_EQ(bridge({"config", "--token", ""}), "Token updated\n");
  // The mask has a fixed length, so it looks the same for a secret of two bytes and for the empty
  // token set above.
  EXPECT_EQ(bridge({"config", "--show", "--pelagor-port", "7", "--secret", "é"}),
            "Secret updated\nPelagor port set to 7\nBridge Configuration\n────────────────────\n"
            "Secret:       ********...\nToken:        ********...\nPelagor port: 7\n");

  // --generate wins over --secret. The new values are printed in full and must be the stored ones.
  const std::string generated = bridge({"config", "--generate", "--secret", "ignored"});
  EXPECT_THAT(setting("bridge_token"), MatchesRegex("[0-9a-f]{32}"));
  EXPECT_EQ(generated, fmt::format("Generated new credentials:\n  Secret: {}\n  Token:  {}\n",
                                   setting("bridge_shared_secret"), setting("bridge_token")));
}

TEST_F(BridgeCommand, StatusProbesTheAgentServiceWithoutCredentials) {
  // Lies beyond the highest port, 65535, so the default 9801 applies.
  must(home.db().set_setting("bridge_pelagor_port", "70000"));
  EXPECT_THAT(bridge({"status"}), EndsWith("Token:        not set\nPelagor port: 9801\n"));

  const std::string health = R"("data":{"status":"busy","uptime_secs":5,"version":"2"}})";
  // A busy service counts as reachable. An error status, success false, null data and an empty
  // reply do not.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {test::http_answer(200, R"({"success":true,)" + health), "busy (uptime 5s)"},
      {test::http_answer(503, R"({"success":true,)" + health), "not reachable"},
      {test::http_answer(200, R"({"success":false,)" + health), "not reachable"},
      {test::http_answer(200, R"({"success":true,"data":null})"), "not reachable"},
      {"", "not reachable"},
  };
  for (const auto& row : cases) {
    const test::FakeServer agent([&](const test::Received&) { return row.first; });
    bridge(
        {"config", "--secret=s3", "--token=tok", "--pelagor-port", std::to_string(agent.port())});
    EXPECT_THAT(bridge({"status"}), EndsWith("Pelagor:      " + row.second + "\n"));
    EXPECT_EQ(agent.received().at(0).target, "/bridge/health");
    // A token is configured by now, yet the health check must not send it to whatever listens on
    // that port.
    EXPECT_FALSE(agent.received().at(0).headers.contains("x-bridge-token"));
  }
}

}  // namespace
}  // namespace kinfolio
