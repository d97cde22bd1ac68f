#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/ui/output.h"
#include "platform/key.h"

namespace kinfolio::cli::chat {

inline constexpr char kPrompt[] = "> ";

/// The line being typed and the lines before it. Each change gives the output that shows it.
class LineEditor {
 public:
  ui::Page edit(const platform::Key& key);
  /// Writes the prompt and the line again, which leaves the cursor at its end.
  ui::Page redraw();
  /// Gives the line, remembers it, and starts the next.
  std::string take_line();

 private:
  ui::Page insert(char32_t character);
  ui::Page erase_at_cursor(std::string_view move_there);
  ui::Page recall(size_t index);
  std::string text_from(size_t position) const;

  std::u32string line_;
  size_t cursor_ = 0;
  std::vector<std::u32string> history_;
  /// The entry that was recalled last; one past the newest when there is none.
  size_t history_index_ = 0;
};

}  // namespace kinfolio::cli::chat
