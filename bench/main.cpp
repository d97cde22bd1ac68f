// Runs every group of rows, or those named in the arguments. A missed target is shown but is no
// failure, since a busy machine can cause one.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "base/text.h"
#include "harness.h"

namespace {

using kinfolio::bench::groups;

int run_group(const std::string& name) {
  try {
    groups().at(name)();
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}: {}\n", name, error.what());
    return EXIT_FAILURE;
  }
}

/// In a process of its own, so that the memory of one group does not count against the next.
bool run_apart(const std::string& name) {
  const pid_t child = fork();
  if (child == 0) std::exit(run_group(name));
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> known;
  for (const auto& group : groups()) known.push_back(group.first);
  const std::vector<std::string> asked(argv + 1, argv + argc);
  for (const std::string& name : asked) {
    if (groups().contains(name)) continue;
    fmt::print(stderr, "No group \"{}\". There are: {}\n", name, kinfolio::text::join(known, ", "));
    return EXIT_FAILURE;
  }

  kinfolio::bench::print_heading();
  int status = EXIT_SUCCESS;
  for (const std::string& name : asked.empty() ? known : asked) {
    if (run_apart(name)) continue;
    fmt::print(stderr, "The group \"{}\" failed.\n", name);
    status = EXIT_FAILURE;
  }
  return status;
}
