#pragma once

#include <chrono>

#include "cli/ui/screen.h"

namespace kinfolio::cli::setup {

inline constexpr std::chrono::milliseconds kNoticePause{800};

/// Prints a question and gives the key that answers it. Characters with Control or Alt are no
/// answer, so that Ctrl+C is never taken for c: it is the same as Esc.
Result<ui::Key> ask_key(const ui::Page& question);

/// Tells what was done, for a moment.
Result<void> show_notice(std::string_view notice,
                         std::chrono::milliseconds duration = kNoticePause);

/// Prints the last page of a flow, and waits until the user has read it.
Result<void> show_until_dismissed(ui::Page page);

}  // namespace kinfolio::cli::setup
