#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/daemon.h"

namespace kinfolio::cli {

/// The gateway or the bridge as the shell sees it: through the file that holds its process id.
class ServerProcess {
 public:
  /// `title` is "Gateway" or "Bridge"; in lower case it also names the file.
  explicit constexpr ServerProcess(std::string_view title) : title_(title) {}

  Result<std::filesystem::path> pid_file_path() const;
  /// Absent when the file is missing or holds no process id.
  Result<std::optional<platform::ProcessId>> read_pid_file() const;
  /// Records this process as the server.
  Result<void> write_pid_file() const;
  Result<void> remove_pid_file() const;

  /// Fails when the server runs already, and removes the file of one that is gone.
  Result<void> ensure_not_running() const;
  /// Announces the start and runs `serve`, which is to return once the flag is set by Ctrl+C. Then
  /// removes the file, and says that the server has stopped unless `serve` failed.
  Result<void> run_until_ctrl_c(
      uint16_t port, const std::function<Result<void>(const std::atomic<bool>&)>& serve) const;
  /// The `stop` command.
  Result<void> stop() const;
  /// Prints the heading and the first line of the `status` command; true when the server runs.
  Result<bool> print_status() const;

 private:
  std::string name() const;

  std::string_view title_;
};

}  // namespace kinfolio::cli
