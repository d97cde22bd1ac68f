#pragma once

#include <atomic>
#include <filesystem>
#include <functional>

#include "base/file_descriptor.h"
#include "base/result.h"

/// What a server needs of the system: to find and stop its process, and to leave the terminal.
namespace kinfolio::platform {

using ProcessId = int;

ProcessId own_process_id();
bool is_running(ProcessId process);
void ask_to_terminate(ProcessId process);

/// From now on Ctrl+C does not end the process: it prints a notice and sets the returned flag.
const std::atomic<bool>& stop_on_ctrl_c();

/// For appending; a missing file is created.
Result<FileDescriptor> open_log(const std::filesystem::path& file);

using ReportReady = std::function<void()>;

/// Runs `serve` in a detached process that writes its output to `log` and holds `pid_file` locked.
///
/// The call returns in both processes. In the starting one it succeeds as soon as `serve` reports
/// that it is ready; if `serve` ends before that, it gives that failure and `pid_file` is gone. In
/// the background one it gives the result of `serve`.
///
/// No thread, HTTP client or SQLite connection may exist at the time of the call.
Result<void> run_in_background(const std::filesystem::path& pid_file, FileDescriptor log,
                               const std::function<Result<void>(const ReportReady&)>& serve);

}  // namespace kinfolio::platform
