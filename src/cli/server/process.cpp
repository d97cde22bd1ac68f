#include "cli/server/process.h"

#include "base/text.h"
#include "cli/ui/screen.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace kinfolio::cli {
namespace {

constexpr std::chrono::milliseconds kTimeToStop{500};

}  // namespace

std::string ServerProcess::name() const { return text::to_ascii_lower(title_); }

Result<std::filesystem::path> ServerProcess::pid_file_path() const {
  const auto folder = TRY(platform::data_directory());
  return folder / (name() + ".pid");
}

Result<std::optional<platform::ProcessId>> ServerProcess::read_pid_file() const {
  const auto file = TRY(pid_file_path());
  std::error_code unreadable;
  if (!std::filesystem::exists(file, unreadable)) return std::nullopt;

  const std::string content = TRY(platform::read_file(file));
  if (!text::is_valid_utf8(content)) return fail("{} does not hold text", file.string());
  const auto process = text::parse_integer<platform::ProcessId>(text::trim(content));
  // A signal to 0 or to a negative id would reach whole groups of processes.
  if (!process || *process < 1) return std::nullopt;
  return process;
}

Result<void> ServerProcess::write_pid_file() const {
  const auto file = TRY(pid_file_path());
  TRY(platform::create_private_directories(file.parent_path()));
  return platform::replace_file(file, std::to_string(platform::own_process_id()));
}

Result<void> ServerProcess::remove_pid_file() const {
  const auto file = TRY(pid_file_path());
  std::error_code error;
  std::filesystem::remove(file, error);
  if (error) return fail(system_error(error.value()));
  return {};
}

Result<void> ServerProcess::ensure_not_running() const {
  const auto process = TRY(read_pid_file());
  if (!process) return {};
  if (platform::is_running(*process)) return fail("{} already running (PID {})", title_, *process);
  return remove_pid_file();
}

Result<void> ServerProcess::run_until_ctrl_c(
    uint16_t port, const std::function<Result<void>(const std::atomic<bool>&)>& serve) const {
  const std::atomic<bool>& stop_flag = platform::stop_on_ctrl_c();
  Result<void> result =
      ui::print("Starting {} server on port {}...\nPress Ctrl+C to stop\n", name(), port);
  if (result) result = serve(stop_flag);
  TRY(remove_pid_file());
  if (!result) return result;
  return ui::print("{} stopped\n", title_);
}

Result<void> ServerProcess::stop() const {
  const auto process = TRY(read_pid_file());
  if (!process) return ui::print("{} is not running\n", title_);
  if (!platform::is_running(*process)) {
    TRY(remove_pid_file());
    return ui::print("{} was not running (stale PID file removed)\n", title_);
  }

  platform::ask_to_terminate(*process);
  TRY(ui::print("Sent stop signal to {} (PID {})\n", name(), *process));
  ui::pause(kTimeToStop);
  if (platform::is_running(*process)) {
    return ui::print("{} still running, may take a moment to stop\n", title_);
  }
  TRY(remove_pid_file());
  return ui::print("{} stopped\n", title_);
}

Result<bool> ServerProcess::print_status() const {
  const std::string heading = fmt::format("{} Status", title_);
  TRY(ui::print("{}\n{}\n", heading, text::repeat("─", heading.size())));

  const auto process = TRY(read_pid_file());
  const bool is_running = process && platform::is_running(*process);
  if (is_running) {
    TRY(ui::print("Status:       Running (PID {})\n", *process));
  } else {
    TRY(ui::print("Status:       Stopped{}\n", process ? " (stale PID file)" : ""));
  }
  return is_running;
}

}  // namespace kinfolio::cli
