/*
 * Keeps the typed line and the terminal in step: each key changes the LineInput, and the returned
 * Page holds the output that makes the same change on screen. The caller must print each page
 * before passing the next key, because the output assumes that the terminal cursor stands where
 * the line's cursor was.
 */
#include "cli/chat/line_editor.h"

#include "base/text.h"

namespace kinfolio::cli::chat {

using platform::KeyCode;
using ui::Page;

Page LineEditor::edit(const platform::Key& key) {
  if (key.is(KeyCode::Home)) {
    line_.edit(key);
    return Page().add("\r{}", kPrompt);
  }
  if (key.is(KeyCode::End)) return redraw();
  // With three entries the index starts at 3; Up goes to 2, 1, 0 and stays at 0, while Down from 2
  // reaches 3, the empty line.
  if (key.is(KeyCode::Up) && !history_.empty()) {
    return recall(history_index_ == 0 ? 0 : history_index_ - 1);
  }
  if (key.is(KeyCode::Down) && history_index_ < history_.size()) return recall(history_index_ + 1);
  if (!line_.edit(key)) return {};
  return echo(key);
}

Page LineEditor::redraw() {
  line_ = ui::LineInput(line_.text());
  return Page().add("\r{}{}", kPrompt, line_.text());
}

std::string LineEditor::take_line() {
  std::string line = line_.text();
  if (!line.empty()) history_.push_back(line);
  history_index_ = history_.size();
  line_ = {};
  return line;
}

Page LineEditor::echo(const platform::Key& key) const {
  // The text after the cursor is written again, and the cursor moved back over it.
  const std::string& rest = line_.after_cursor();
  const size_t rest_size = text::char_count(rest);
  switch (key.code) {
    case KeyCode::Character: {
      Page inserted;
      inserted.add("{}", std::string(text::last_chars(line_.before_cursor(), 1)) + rest);
      // Skipped at zero because terminals take a count of 0 as 1 and would move the cursor back
      // anyway.
      if (rest_size > 0) inserted.add("\x1b[{}D", rest_size);
      return inserted;
    }
    case KeyCode::Backspace:
      // The blank covers the last old character. Deleting "b" from "abc" steps back, writes "c "
      // and moves back 2, to just before "c".
      return Page().add_trusted("\b").add("{} \x1b[{}D", rest, rest_size + 1);
    case KeyCode::Delete: return Page().add("{} \x1b[{}D", rest, rest_size + 1);
    case KeyCode::Left: return Page().add("\x1b[D");
    case KeyCode::Right: return Page().add("\x1b[C");
    default: return {};
  }
}

Page LineEditor::recall(size_t index) {
  history_index_ = index;
  line_ = ui::LineInput(index < history_.size() ? history_[index] : "");
  // Clears the rest of the row, since the recalled entry may be shorter than the line it replaces.
  return Page().add("\r{}\x1b[K{}", kPrompt, line_.text());
}

}  // namespace kinfolio::cli::chat
