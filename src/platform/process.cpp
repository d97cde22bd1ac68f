/*
 * Runs other programs without a shell, in one of two ways. `run_program` collects both outputs
 * through pipes and waits for the end, while `launch_program` discards the output and watches only
 * for a limited time. Both start the child through `spawn`, which connects its standard streams.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <thread>

#include "base/file_descriptor.h"
#include "base/text.h"
#include "platform/files.h"

extern char** environ;  // macOS does not declare it

namespace kinfolio::platform {
namespace {

Result<pid_t> spawn(const std::vector<std::string>& command, int out, int err) {
  // The pointers refer to the strings in `command`, which must outlive the call and hold at least
  // the program's name.
  std::vector<char*> arguments;
  for (const std::string& argument : command) {
    // C strings end at a NUL, so the program would receive such an argument cut short. The
    // explicit length keeps the view from being empty.
    if (text::contains(argument, {"\0", 1})) return fail("The text contains a NUL character");
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  pid_t child = 0;
  const int error =
      posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // `posix_spawnp` returns its error number and does not report it in `errno`.
  if (error != 0) return fail(system_error(error));
  return child;
}

/// Reads both pipes at once, since the child blocks as soon as either of them is full.
void drain(const Pipe& out, const Pipe& err, ProgramResult& result) {
  std::array<pollfd, 2> pipes{{{out.reading.get(), POLLIN, 0}, {err.reading.get(), POLLIN, 0}}};
  const std::array<std::string*, 2> texts{&result.out, &result.err};
  std::array<char, 4096> chunk;
  while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
    if (poll(pipes.data(), pipes.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (size_t i = 0; i < pipes.size(); ++i) {
      // Any event counts, not only `POLLIN`: a closed pipe may report just a hang-up, and the read
      // then returns 0.
      if (pipes[i].revents == 0) continue;
      const ssize_t size = read(pipes[i].fd, chunk.data(), chunk.size());
      if (size > 0) texts[i]->append(chunk.data(), static_cast<size_t>(size));
      // `poll` skips negative descriptors, so the other pipe can go on alone. The `Pipe` still
      // owns the real descriptor.
      if (size == 0 || (size < 0 && errno != EINTR)) pipes[i].fd = -1;
    }
  }
}

bool is_success(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace

Result<ProgramResult> run_program(const std::vector<std::string>& command) {
  Pipe out = TRY(open_pipe());
  Pipe err = TRY(open_pipe());
  const pid_t child = TRY(spawn(command, out.writing.get(), err.writing.get()));
  // While the parent holds a writing end, the pipes never report their end and `drain` would not
  // return.
  out.writing.close();
  err.writing.close();

  ProgramResult result;
  // This must come before the wait, since a child blocked on a full pipe never exits.
  drain(out, err, result);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return fail(system_error(errno));
  }
  // A program that ran and failed is still a result; only `succeeded` tells.
  result.succeeded = is_success(status);
  return result;
}

Result<void> launch_program(const std::vector<std::string>& command,
                            std::chrono::milliseconds patience) {
  // The child's copies made by `dup2` stay open, while this descriptor closes when the program
  // starts.
  const FileDescriptor nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!nowhere) return fail(system_error(errno));
  const pid_t child = TRY(spawn(command, nowhere.get(), nowhere.get()));

  constexpr std::chrono::milliseconds kPollInterval(10);
  // A patience of 25 ms gives three checks, at 25, 15 and 5 ms left. With zero there is no check,
  // and a started program counts as a success.
  for (; patience.count() > 0; patience -= kPollInterval) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      if (is_success(status)) return {};
      return fail("{} failed", command.front());
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return {};
}

void report_failed_writes_as_errors() {
  // Ignored signals stay ignored in programs started later, because `spawn` passes no attributes
  // to reset them.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kinfolio::platform
