#include "platform/daemon.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace kinfolio::platform {
namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kBackgroundMask = 027;

/// What the background process tells the starting one; anything else is an error's message.
constexpr std::string_view kReady = "\n";

std::atomic<bool> stop_requested = false;

void on_ctrl_c(int /*signal*/) {
  constexpr std::string_view kNotice = "\nReceived Ctrl+C, shutting down...\n";
  const int interrupted_errno = errno;
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kNotice.data(), kNotice.size());
  stop_requested = true;
  errno = interrupted_errno;
}

Failure failed_to(std::string_view step, const Error& reason = system_error(errno)) {
  return fail("Failed to daemonize: unable to {}: {}", step, reason.message);
}

/// Only a grandchild returns with success: it leads no session, so it never gets a terminal again.
Result<void> leave_session() {
  if (setsid() < 0) return failed_to("start a session");
  umask(kBackgroundMask);
  const pid_t child = fork();
  if (child < 0) return failed_to("fork");
  if (child > 0) _exit(0);
  return {};
}

Result<void> redirect_streams(const FileDescriptor& log) {
  const FileDescriptor nothing(open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (!nothing || dup2(nothing.get(), STDIN_FILENO) < 0 || dup2(log.get(), STDOUT_FILENO) < 0 ||
      dup2(log.get(), STDERR_FILENO) < 0) {
    return failed_to("redirect the standard streams");
  }
  return {};
}

Result<FileDescriptor> lock_pid_file(const std::filesystem::path& file) {
  FileDescriptor locked(open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kNewFileMode));
  if (!locked) return failed_to("open the PID file");
  if (flock(locked.get(), LOCK_EX | LOCK_NB) < 0) return failed_to("lock the PID file");
  return locked;
}

Result<void> write_own_id(const FileDescriptor& file) {
  if (ftruncate(file.get(), 0) < 0 || !write_all(file.get(), std::to_string(getpid()))) {
    return failed_to("write the PID file");
  }
  return {};
}

/// Says one thing to the starting process; after that, nothing more.
void report(FileDescriptor& starter, std::string_view message) {
  if (starter) ignore_failure(write_all(starter.get(), message));
  starter.close();
}

Result<void> detach_and_serve(const std::filesystem::path& pid_file, const FileDescriptor& log,
                              const std::function<Result<void>(const ReportReady&)>& serve,
                              FileDescriptor& starter) {
  TRY(redirect_streams(log));
  TRY(leave_session());
  const FileDescriptor locked = TRY(lock_pid_file(pid_file));

  Result<void> result = write_own_id(locked);
  if (result) result = serve([&] { report(starter, kReady); });
  const bool was_never_ready = static_cast<bool>(starter);
  if (was_never_ready) unlink(pid_file.c_str());
  return result;
}

Result<void> await_report(const FileDescriptor& background, pid_t child) {
  std::string message;
  std::array<char, 256> buffer;
  while (const ssize_t count = read(background.get(), buffer.data(), buffer.size())) {
    if (count > 0) message.append(buffer.data(), static_cast<size_t>(count));
    if (count < 0 && errno != EINTR) return failed_to("hear from the background process");
  }
  waitpid(child, nullptr, 0);
  if (message == kReady) return {};
  if (message.empty()) return fail("Failed to daemonize: the background process ended early");
  return fail("{}", message);
}

}  // namespace

ProcessId own_process_id() { return getpid(); }

bool is_running(ProcessId process) { return kill(process, 0) == 0; }

void ask_to_terminate(ProcessId process) { kill(process, SIGTERM); }

const std::atomic<bool>& stop_on_ctrl_c() {
  struct sigaction action {};
  action.sa_handler = on_ctrl_c;
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  return stop_requested;
}

Result<FileDescriptor> open_log(const std::filesystem::path& file) {
  FileDescriptor log(open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode));
  if (!log) return fail(system_error(errno));
  return log;
}

Result<void> run_in_background(const std::filesystem::path& pid_file, FileDescriptor log,
                               const std::function<Result<void>(const ReportReady&)>& serve) {
  Result<Pipe> pipe = open_pipe();
  if (!pipe) return failed_to("create a pipe", pipe.error());
  FileDescriptor& background = pipe->reading;
  FileDescriptor& starter = pipe->writing;

  const pid_t child = fork();
  if (child < 0) return failed_to("fork");
  if (child > 0) {
    starter.close();
    return await_report(background, child);
  }

  background.close();
  Result<void> result = detach_and_serve(pid_file, log, serve, starter);
  if (!result) report(starter, result.error().message);
  return result;
}

}  // namespace kinfolio::platform
