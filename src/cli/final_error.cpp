/*
 * Lays out an error and its causes as the text to print.
 */
#include "cli/final_error.h"

#include "base/text.h"

namespace kinfolio::cli {

std::string format_final_error(const Error& error) {
  std::string lines = fmt::format("Error: {}\n", error.message);
  if (error.causes.empty()) return lines;

  lines += "\nCaused by:\n";
  for (size_t i = 0; i < error.causes.size(); ++i) {
    // A single cause is indented by four blanks; several are numbered from "    0: ", and their
    // further lines are indented by the same seven columns.
    const std::string lead = error.causes.size() == 1 ? "    " : fmt::format("{:>5}: ", i);
    const std::string continuation = "\n" + std::string(lead.size(), ' ');
    lines += lead + text::replace_all(error.causes[i], "\n", continuation) + "\n";
  }
  return lines;
}

}  // namespace kinfolio::cli
