/*
 * Prepares a forked child, turns it into a command, and translates how it ended for the parent.
 */
#include "support/child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace kinfolio::test {

void become_session(std::array<int, 3> streams) {
  setsid();
  // The copies made by `dup2` lack the close-on-exec flag, so they stay open in the command even
  // when the originals do not.
  for (size_t i = 0; i < streams.size(); ++i) dup2(streams[i], static_cast<int>(i));
  // Whoever started the tests may have had these ignored.
  for (const int signal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE}) std::signal(signal, SIG_DFL);
}

int execute(const std::vector<std::string>& command) {
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  execvp(arguments.front(), arguments.data());
  // Reached only when `execvp` fails; 127 is the shell's status for a command not found.
  return 127;
}

int exit_status(int raw_status) {
  // A process ended by SIGTERM, number 15, gives 143.
  return WIFEXITED(raw_status) ? WEXITSTATUS(raw_status) : 128 + WTERMSIG(raw_status);
}

}  // namespace kinfolio::test
