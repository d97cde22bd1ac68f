/*
 * Asks single-key questions and shows closing messages for the setup flows.
 */
#include "cli/setup/questions.h"

namespace kinfolio::cli::setup {

using ui::Key;
using ui::KeyCode;

Result<Key> ask_key(const ui::Page& question) {
  const Key key = TRY(ui::print_and_await(question, [](const Key& pressed) {
    // Returning false keeps waiting. Of the modified characters only Ctrl+C ends the wait, and a
    // resize is ignored, since neither a resize nor another shortcut answers the question.
    if (pressed.is(KeyCode::Character) && pressed.has_modifier()) return pressed.is_control('c');
    return !pressed.is(KeyCode::Resize);
  }));
  return key.is_control('c') ? Key{.code = KeyCode::Esc} : key;
}

Result<void> show_notice(std::string_view notice, std::chrono::milliseconds duration) {
  TRY(ui::print("\n{}\n", ui::Lines{notice}));
  ui::pause(duration);
  return {};
}

Result<void> show_until_dismissed(ui::Page page) {
  return ui::wait_for_key(page.add("\n[enter]/[q] to continue"));
}

}  // namespace kinfolio::cli::setup
