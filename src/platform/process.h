#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "base/result.h"

namespace kinfolio::platform {

struct ProgramResult {
  bool succeeded = false;
  std::string out;
  std::string err;
};

/// Runs a program from PATH, without a shell and without input, to its end. An error means that
/// it was not started, which includes an argument that cannot be passed whole.
Result<ProgramResult> run_program(const std::vector<std::string>& command);

/// Starts a program in the same way, and leaves it running if it has not ended after `patience`.
/// It is an error when the program has failed by then.
Result<void> launch_program(const std::vector<std::string>& command,
                            std::chrono::milliseconds patience);

/// Makes a write to a closed pipe or socket, or beyond a size limit, an error and not a signal.
void report_failed_writes_as_errors();

}  // namespace kinfolio::platform
