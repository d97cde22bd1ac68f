/*
 * Carries out the bridge subcommands. `run_bridge` picks a `run` overload by the type of the
 * parsed command. Start, stop and status share one `ServerProcess`, while the secret, the token
 * and the agent's port live as texts in the database settings, so a later invocation finds what an
 * earlier one stored. Starting makes a secret if none is stored, then serves until interrupted and
 * lists the logged events.
 */
#include "cli/bridge/command.h"

#include "base/text.h"
#include "cli/bridge/client.h"
#include "cli/bridge/server.h"
#include "cli/server/process.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::bridge {
namespace {

constexpr ServerProcess kBridge("Bridge");

constexpr std::string_view kSecretSetting = "bridge_shared_secret";
constexpr std::string_view kTokenSetting = "bridge_token";
constexpr std::string_view kAgentPortSetting = "bridge_pelagor_port";
constexpr uint16_t kDefaultAgentPort = 9801;

/// As stored, where each may be missing.
struct Settings {
  std::optional<std::string> secret;
  std::optional<std::string> token;
  std::optional<std::string> agent_port;
};

// A setting that is not stored comes back as nullopt; a database error ends the reading and is
// returned instead.
Result<Settings> read_settings(Database& db) {
  Settings settings;
  settings.secret = TRY(db.get_setting(kSecretSetting));
  settings.token = TRY(db.get_setting(kTokenSetting));
  settings.agent_port = TRY(db.get_setting(kAgentPortSetting));
  return settings;
}

// Only the secret is made on demand. The token stays as stored, and without one `verify_request`
// does not ask for a token header.
Result<Credentials> read_or_make_credentials(Database& db) {
  Settings settings = TRY(read_settings(db));
  if (!settings.secret) {
    settings.secret = generate_secret();
    TRY(db.set_setting(kSecretSetting, *settings.secret));
    TRY(ui::print("Generated new shared secret\n"));
  }
  return Credentials{.secret = *settings.secret, .token = settings.token};
}

Result<void> run(Database& db, const BridgeStart& start) {
  // Comes before anything is written, so that a second start does not replace the PID file of a
  // bridge already running.
  TRY(kBridge.ensure_not_running());
  const Credentials credentials = TRY(read_or_make_credentials(db));
  if (!start.foreground) {
    return ui::print(
        "Background mode not yet implemented. Use --foreground flag.\n"
        "Example: kinfolio bridge start --foreground\n");
  }

  TRY(kBridge.write_pid_file());
  BridgeServer server(start.port, credentials);
  return kBridge.run_until_ctrl_c(start.port, [&](const std::atomic<bool>& stop) -> Result<void> {
    // Blocks until `stop` is set. If listening fails, the error is returned from here and no
    // events are printed.
    TRY(server.start(stop));
    return server.events().print();
  });
}

Result<void> run(Database& /*db*/, const BridgeStop& /*stop*/) { return kBridge.stop(); }

Result<void> run(Database& db, const BridgeStatus& /*status*/) {
  TRY(kBridge.print_status());
  // A missing or unparsable port falls back to the default: a stored "9900" gives 9900, no setting
  // gives 9801.
  const Settings settings = TRY(read_settings(db));
  const uint16_t port =
      text::parse_integer<uint16_t>(settings.agent_port.value_or("")).value_or(kDefaultAgentPort);
  const auto presence = [](const auto& setting) { return setting ? "configured" : "not set"; };
  TRY(ui::print("Secret:       {}\nToken:        {}\nPelagor port: {}\n", presence(settings.secret),
                presence(settings.token), port));
  // Without a secret the agent service is not contacted, and the status ends here.
  if (!settings.secret) return {};

  // A failed health check is part of the status, not a failure of the command, so its error is
  // replaced by a line of output.
  const auto health = health_check(port);
  if (!health) return ui::print("Pelagor:      not reachable\n");
  return ui::print("Pelagor:      {} (uptime {}s)\n", health->status, health->uptime_secs);
}

Result<void> generate_credentials(Database& db) {
  const std::string secret = generate_secret();
  const std::string token = generate_token();
  TRY(db.set_setting(kSecretSetting, secret));
  TRY(db.set_setting(kTokenSetting, token));
  // Printed in full here, since `show_configuration` masks both values.
  return ui::print("Generated new credentials:\n  Secret: {}\n  Token:  {}\n", secret, token);
}

Result<void> show_configuration(Database& db) {
  const Settings settings = TRY(read_settings(db));
  const auto masked = [](const auto& setting) { return setting ? "********..." : "(not set)"; };
  return ui::print(
      "Bridge Configuration\n"
      "────────────────────\n"
      "Secret:       {}\n"
      "Token:        {}\n"
      "Pelagor port: {}\n",
      masked(settings.secret), masked(settings.token),
      settings.agent_port.value_or(std::to_string(kDefaultAgentPort)));
}

// `generate` wins over the other options, which are then ignored. Otherwise each given value is
// stored in turn, so if a later one fails, those before it stay stored.
Result<void> run(Database& db, const BridgeConfig& config) {
  if (config.generate) return generate_credentials(db);
  if (config.secret) {
    TRY(db.set_setting(kSecretSetting, *config.secret));
    TRY(ui::print("Secret updated\n"));
  }
  if (config.token) {
    TRY(db.set_setting(kTokenSetting, *config.token));
    TRY(ui::print("Token updated\n"));
  }
  if (config.pelagor_port) {
    TRY(db.set_setting(kAgentPortSetting, std::to_string(*config.pelagor_port)));
    TRY(ui::print("Pelagor port set to {}\n", *config.pelagor_port));
  }
  // Tests whether an option was given, not its value. A port of 9900 alone prints one line and
  // ends; adding `show` prints the table too, and so does giving no option at all.
  const bool has_changed = config.secret || config.token || config.pelagor_port;
  if (has_changed && !config.show) return {};
  return show_configuration(db);
}

}  // namespace

// Needs a `run` overload for every alternative of `BridgeCommands`; a new one without it does not
// compile. This is why `BridgeStop` takes a database it does not use.
Result<void> run_bridge(Database& db, const BridgeArgs& args) {
  return std::visit([&](const auto& command) { return run(db, command); }, args.command);
}

}  // namespace kinfolio::cli::bridge
