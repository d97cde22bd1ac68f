/*
 * Carries out the gateway subcommands. run_gateway visits the parsed command, and overload
 * resolution on its type picks the matching run(). Starting first makes sure that no gateway is
 * running, then either serves in this process or hands over to a background one, which opens its
 * own database connection. The kGateway object looks after the PID file, the status and stopping.
 */
#include "cli/gateway/command.h"

#include <algorithm>

#include "cli/gateway/approve.h"
#include "cli/gateway/formats.h"
#include "cli/gateway/history.h"
#include "cli/gateway/key_commands.h"
#include "cli/gateway/server.h"
#include "cli/server/process.h"
#include "platform/paths.h"

namespace kinfolio::cli::gateway {
namespace {

using server::GatewayServer;

constexpr ServerProcess kGateway("Gateway");

Result<std::filesystem::path> log_file_path() {
  return TRY(platform::data_directory()) / "gateway.log";
}

/// For the background process, whose standard streams are the log.
void log(std::string_view event) {
  ui::eprint("[{}] Gateway daemon {}\n", utc_to_the_second(Timestamp::now()), event);
}

// Serves on the caller's connection until Ctrl+C sets the stop flag. The empty callback stands
// where the background start passes its readiness report, as nobody waits for one here.
Result<void> start_in_foreground(Database& db, uint16_t port) {
  TRY(kGateway.write_pid_file());
  const GatewayServer server = TRY(GatewayServer::create(db, port));
  return kGateway.run_until_ctrl_c(
      port, [&](const std::atomic<bool>& stop) { return server.start(stop, [] {}); });
}

// Runs in the background process, so it opens a database of its own: the one from the command line
// was closed before the fork. The result of serving is logged as well as returned.
Result<void> serve_in_background(uint16_t port, const platform::ReportReady& report_ready) {
  log(fmt::format("started on port {}", port));
  Database db = TRY(Database::open());
  const GatewayServer server = TRY(GatewayServer::create(db, port));
  Result<void> served = server.start(platform::stop_on_ctrl_c(), report_ready);
  log(served ? "stopped" : "error: " + served.error().message);
  return served;
}

// The paths are found, the log is opened and the notice is printed before the process goes to the
// background, so that a failure in these steps still reaches the user's terminal.
Result<void> start_in_background(uint16_t port) {
  const std::filesystem::path pid_file = TRY(kGateway.pid_file_path());
  const std::filesystem::path log_file = TRY(log_file_path());
  FileDescriptor opened_log = TRY(platform::open_log(log_file));
  TRY(ui::print(
      "Starting gateway daemon on port {}...\nLog file: {}\nStop with: kinfolio gateway stop\n",
      port, log_file.string()));
  return platform::run_in_background(
      pid_file, std::move(opened_log),
      [&](const platform::ReportReady& ready) { return serve_in_background(port, ready); });
}

Result<void> run(Database& db, const GatewayStart& args) {
  // Checked before either kind of start, so a second gateway does not overwrite the PID file of
  // the first.
  TRY(kGateway.ensure_not_running());
  if (args.foreground) return start_in_foreground(db, args.port);
  // SQLite's file locks do not survive a fork, so the connection is closed before it.
  { const Database closed = std::move(db); }
  return start_in_background(args.port);
}

Result<void> run(Database& /*db*/, const GatewayStop& /*args*/) { return kGateway.stop(); }

Result<void> run(Database& db, const GatewayStatus& /*args*/) {
  const bool is_running = TRY(kGateway.print_status());
  const Result<std::filesystem::path> log_file = log_file_path();
  // The error_code overload keeps exists() from throwing. A log that cannot be looked up only
  // costs its line in the status.
  std::error_code unreadable;
  if (is_running && log_file && std::filesystem::exists(*log_file, unreadable)) {
    TRY(ui::print("Log file:     {}\n", log_file->string()));
  }

  const int64_t pending = TRY(db.count_pending_queue());
  TRY(ui::print("Pending:      {} message(s)\n", pending));
  const std::vector<ApiKey> keys = TRY(db.list_api_keys());
  // The list holds revoked keys too, so they are left out of the count here.
  const auto is_active = [](const ApiKey& key) { return !key.revoked_at; };
  return ui::print("API Keys:     {} active\n", std::count_if(keys.begin(), keys.end(), is_active));
}

Result<void> run(Database& db, const GatewayApprove& /*args*/) {
  // Going back and quitting both simply end the command, so the Exit is dropped.
  TRY(approve::run_approve(db));
  return {};
}

Result<void> run(Database& db, const GatewayHistory& args) { return run_history(db, args); }

Result<void> run(Database& db, const GatewayKeys& args) { return run_keys(db, args.command); }

}  // namespace

Result<void> run_gateway(Database db, const GatewayArgs& args) {
  // A new alternative in the variant needs its own run() overload, or this does not compile.
  return std::visit([&](const auto& command) { return run(db, command); }, args.command);
}

}  // namespace kinfolio::cli::gateway
