#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/ui/line_input.h"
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
  /// What the terminal needs after `key` has changed the line or moved the cursor.
  ui::Page echo(const platform::Key& key) const;
  ui::Page recall(size_t index);

  ui::LineInput line_;
  std::vector<std::string> history_;
  /// The entry that was recalled last; one past the newest when there is none.
  size_t history_index_ = 0;
};

}  // namespace kinfolio::cli::chat
