#include "platform/desktop.h"

#include "base/text.h"
#include "platform/applescript.h"
#include "platform/process.h"

namespace kinfolio::platform {
namespace {

#ifdef __APPLE__

constexpr const char* kOpener = "open";

std::vector<std::string> dialog_command(const FileDialog& dialog) {
  return {
      "osascript", "-e",
      fmt::format(R"(POSIX path of (choose file with prompt "{}" of type {{"{}"}}))",
                  escape_script_string(dialog.title), text::join(dialog.extensions, R"(", ")"))};
}

#else

constexpr const char* kOpener = "xdg-open";

std::vector<std::string> dialog_command(const FileDialog& dialog) {
  return {"zenity", "--file-selection", "--title=" + dialog.title,
          fmt::format("--file-filter={} | *.{}", dialog.filter_name,
                      text::join(dialog.extensions, " *."))};
}

#endif

}  // namespace

Result<void> open_in_browser(const std::string& url) {
  // An opener that finds no browser fails at once; one that finds it may stay until it closes.
  return launch_program({kOpener, url}, std::chrono::seconds(2));
}

std::optional<std::string> choose_file(const FileDialog& dialog) {
  const Result<ProgramResult> result = run_program(dialog_command(dialog));
  if (!result || !result->succeeded) return std::nullopt;
  return text::non_empty(text::to_valid_utf8(text::first_line(result->out)));
}

}  // namespace kinfolio::platform
