#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/ui/line_input.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::ui {

/// What a prompt widget shows while it waits: the question and the input, and lines below them.
struct PromptView {
  std::string question;
  LineInput input;
  /// Shown dimmed after the input.
  std::string hint;
  std::vector<std::string> options;
  size_t selected_option = 0;
  std::string help;
};

/// The rows at the cursor that a prompt widget redraws in place.
class PromptArea {
 public:
  /// Draws the view, unless more keys are waiting already, and reads the next event.
  Result<Key> draw_and_read_key(const PromptView& view);
  /// Leaves the question and its answer, with the cursor on the next line.
  Result<void> finish(std::string_view question, std::string_view answer);

 private:
  Page wiped() const;
  Result<void> draw(const PromptView& view);

  /// How far the cursor stands below the first row of the area.
  size_t cursor_row_ = 0;
};

}  // namespace kinfolio::cli::ui
