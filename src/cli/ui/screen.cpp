/*
 * Draws full-screen views and waits for keys. A page is joined to the clearing sequence in one
 * buffer, so a single write replaces the screen. The waiting functions for pages end in
 * `print_and_await`, which prints once and reads until a key is accepted; `prompt_undo` reads with
 * a time limit instead.
 */
#include "cli/ui/screen.h"

#include <algorithm>
#include <thread>

#include "base/text.h"

namespace kinfolio::cli::ui {
namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[J";

Page on_cleared_screen(const Page& page) {
  Page frame;
  // The texts were filtered when they were added to the page; a second pass would replace the
  // page's own escape sequences.
  frame.add_trusted(kClearScreen).add_trusted(page.bytes());
  return frame;
}

}  // namespace

size_t page_size() {
  constexpr size_t kRowsAroundList = 4;
  constexpr size_t kSmallestPage = 5;
  // The floor of 9 is applied before subtracting, so the result cannot wrap: 24 rows give 20, and
  // 6 rows give 5.
  return std::max(term_size().rows, kRowsAroundList + kSmallestPage) - kRowsAroundList;
}

std::string truncate(std::string_view text, size_t limit) {
  return text::ellipsize(text, limit, "…");
}

Result<void> clear_screen() { return draw({}); }

Result<void> draw(const Page& page) { return print(on_cleared_screen(page)); }

Result<Key> draw_and_read_key(const Page& page) {
  return draw_and_await(page, [](const Key&) { return true; });
}

Result<Key> draw_and_await(const Page& page, const std::function<bool(const Key&)>& is_wanted) {
  return print_and_await(on_cleared_screen(page), is_wanted);
}

Result<Key> print_and_await(const Page& page, const std::function<bool(const Key&)>& is_wanted) {
  // Raw mode comes first, so that no answer to the page is echoed or taken for a signal.
  const RawModeGuard raw = TRY(RawModeGuard::create());
  TRY(print(page));
  while (true) {
    const Key key = TRY(platform::read_key());
    if (is_wanted(key)) return key;
  }
}

bool dismisses(const Key& key) { return key.is(KeyCode::Enter, KeyCode::Esc, 'q'); }

Result<void> wait_for_key(const Page& page) {
  TRY(print_and_await(page, dismisses));
  return {};
}

Result<bool> prompt_undo(std::string_view message, std::chrono::seconds window) {
  const RawModeGuard raw = TRY(RawModeGuard::create());
  TRY(print("{} - press [u] to undo ({}s)", message, window.count()));
  const std::optional<Key> key = TRY(platform::read_key_within(window));
  TRY(print("\n"));
  // Running out of time and pressing another key both decline the undo.
  return key && key->is('u');
}

void pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace kinfolio::cli::ui
