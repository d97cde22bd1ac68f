#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "cli/ui/output.h"

namespace kinfolio::cli::ui {

using platform::Key;
using platform::KeyCode;
using platform::RawModeGuard;

/// How a screen was left: back to where it was opened from, or by the key that quits.
enum class Exit { Back, Quit };

inline platform::TerminalSize term_size() { return platform::terminal_size(); }
/// How many rows of a list fit on the screen.
size_t page_size();

/// At most `limit` characters, the last of them "…" when the text was longer.
std::string truncate(std::string_view text, size_t limit);

Result<void> clear_screen();
/// Replaces what is on the screen, in one write.
Result<void> draw(const Page& page);
/// One pass of a full-screen view. The event may be a resize.
Result<Key> draw_and_read_key(const Page& page);
/// Draws once, then reads until an event that `is_wanted` accepts.
Result<Key> draw_and_await(const Page& page, const std::function<bool(const Key&)>& is_wanted);
/// The same below what is on the screen already.
Result<Key> print_and_await(const Page& page, const std::function<bool(const Key&)>& is_wanted);

/// Enter, Esc or q.
bool dismisses(const Key& key);
/// Prints `page` and waits for a key that dismisses it.
Result<void> wait_for_key(const Page& page);

/// Offers for some seconds to undo what `message` tells of; true when the user pressed u.
Result<bool> prompt_undo(std::string_view message, std::chrono::seconds window);

/// Leaves the last output on the screen for a moment.
void pause(std::chrono::milliseconds duration);

}  // namespace kinfolio::cli::ui
