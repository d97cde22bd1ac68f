/*
 * Parses the arguments, acts on the result and turns it into the exit status. The store is opened
 * only for a parsed command, so usage errors and requests for information work without one.
 */
#include <variant>

#include "cli/args.h"
#include "cli/dispatch.h"
#include "cli/final_error.h"
#include "cli/ui/output.h"
#include "platform/process.h"

namespace kinfolio::cli {
namespace {

enum ExitStatus { kSucceeded = 0, kFailed = 1, kMisused = 2 };

ExitStatus conclude(const Result<void>& result) {
  if (result) return kSucceeded;
  ui::eprint("{}", ui::Lines{format_final_error(result.error())});
  return kFailed;
}

Result<void> open_store_and_dispatch(const Cli& cli) {
  Database db = TRY(Database::open());
  return dispatch(std::move(db), cli);
}

ExitStatus run(const std::vector<std::string>& arguments) {
  // Comes first, so that it covers all output below.
  platform::report_failed_writes_as_errors();
  const Parsed parsed = parse_arguments(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    ui::eprint("{}", ui::Lines{error->text});
    return kMisused;
  }
  if (const auto* information = std::get_if<Information>(&parsed)) {
    // A failed print also ends in `kFailed`.
    return conclude(ui::print("{}", ui::Lines{information->text}));
  }
  return conclude(open_store_and_dispatch(*std::get_if<Cli>(&parsed)));
}

}  // namespace
}  // namespace kinfolio::cli

int main(int argc, char** argv) {
  // Skips the program's name. With `argc` 0 there is none to skip, and the range stays empty.
  return kinfolio::cli::run({argv + (argc > 0 ? 1 : 0), argv + argc});
}
