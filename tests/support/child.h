#pragma once

#include <array>
#include <string>
#include <vector>

/// The steps around `fork` that the test harness and the benchmark share.
namespace kinfolio::test {

/// In a child: leaves the terminal of the tests, and takes these as its three standard streams.
void become_session(std::array<int, 3> streams);

/// In a child: becomes the command, or gives the status with which to end.
int execute(const std::vector<std::string>& command);

/// A status from `waitpid` as a shell tells it.
int exit_status(int raw_status);

}  // namespace kinfolio::test
