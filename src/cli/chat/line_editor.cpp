#include "cli/chat/line_editor.h"

#include "base/text.h"

namespace kinfolio::cli::chat {

using platform::KeyCode;
using ui::Page;

Page LineEditor::edit(const platform::Key& key) {
  const bool is_at_end = cursor_ == line_.size();
  if (key.is(KeyCode::Character)) return insert(key.character);
  if (key.is(KeyCode::Backspace) && cursor_ > 0) {
    --cursor_;
    return erase_at_cursor("\b");
  }
  if (key.is(KeyCode::Delete) && !is_at_end) return erase_at_cursor("");
  if (key.is(KeyCode::Left) && cursor_ > 0) {
    --cursor_;
    return Page().add("\x1b[D");
  }
  if (key.is(KeyCode::Right) && !is_at_end) {
    ++cursor_;
    return Page().add("\x1b[C");
  }
  if (key.is(KeyCode::Home)) {
    cursor_ = 0;
    return Page().add("\r{}", kPrompt);
  }
  if (key.is(KeyCode::End)) return redraw();
  if (key.is(KeyCode::Up) && !history_.empty()) {
    return recall(history_index_ == 0 ? 0 : history_index_ - 1);
  }
  if (key.is(KeyCode::Down) && history_index_ < history_.size()) return recall(history_index_ + 1);
  return {};
}

Page LineEditor::redraw() {
  cursor_ = line_.size();
  return Page().add("\r{}{}", kPrompt, text_from(0));
}

std::string LineEditor::take_line() {
  std::string line = text_from(0);
  if (!line_.empty()) history_.push_back(line_);
  history_index_ = history_.size();
  line_.clear();
  cursor_ = 0;
  return line;
}

Page LineEditor::insert(char32_t character) {
  line_.insert(cursor_, 1, character);
  Page echo;
  echo.add("{}", text_from(cursor_++));
  if (cursor_ < line_.size()) echo.add("\x1b[{}D", line_.size() - cursor_);
  return echo;
}

Page LineEditor::erase_at_cursor(std::string_view move_there) {
  line_.erase(cursor_, 1);
  const size_t written = line_.size() - cursor_ + 1;
  return Page().add_trusted(move_there).add("{} \x1b[{}D", text_from(cursor_), written);
}

Page LineEditor::recall(size_t index) {
  history_index_ = index;
  line_ = index < history_.size() ? history_[index] : U"";
  cursor_ = line_.size();
  return Page().add("\r{}\x1b[K{}", kPrompt, text_from(0));
}

std::string LineEditor::text_from(size_t position) const {
  std::string tail;
  for (; position < line_.size(); ++position) tail += text::encode(line_[position]);
  return tail;
}

}  // namespace kinfolio::cli::chat
