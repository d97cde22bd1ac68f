#pragma once

#include <string>
#include <string_view>

#include "platform/key.h"

namespace kinfolio::cli::ui {

/// One line of text that is being typed, split at the cursor.
class LineInput {
 public:
  LineInput() = default;
  /// The cursor starts at the end.
  explicit LineInput(std::string text) : before_(std::move(text)) {}

  std::string text() const { return before_ + after_; }
  const std::string& before_cursor() const { return before_; }
  const std::string& after_cursor() const { return after_; }

  /// Applies a character, Backspace, Delete, Left, Right, Home or End, and tells whether that
  /// changed the text or moved the cursor.
  bool edit(const platform::Key& key);

 private:
  std::string before_;
  std::string after_;
};

}  // namespace kinfolio::cli::ui
