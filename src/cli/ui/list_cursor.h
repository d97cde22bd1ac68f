#pragma once

#include <cstddef>

#include "platform/key.h"

namespace kinfolio::cli::ui {

/// The selected entry of a list, and the part of the list that is on the screen.
class ListCursor {
 public:
  /// The entries from `first` up to, but not including, `end`.
  struct Window {
    size_t first;
    size_t end;
  };

  explicit ListCursor(size_t count = 0) : count_(count) {}

  /// 0 in an empty list.
  size_t index() const { return index_; }
  size_t count() const { return count_; }
  /// Counted from 1, for the legend; 0 in an empty list.
  size_t position() const { return count_ == 0 ? 0 : index_ + 1; }

  /// The cursor never leaves the list, here or in any move.
  void set_count(size_t count);
  void move_to(size_t index);
  void up(size_t steps = 1);
  void down(size_t steps = 1) { move_to(index_ + steps); }
  /// Moves for Up, k, Down and j, and tells whether the key was one of them.
  bool move_by_key(const platform::Key& key);

  /// Scrolls no further than needed to show the cursor, and gives the rows to draw.
  Window window(size_t page_size);
  /// Scrolls so that the cursor is in the middle of the page, as far as the list reaches.
  void centre(size_t page_size);

 private:
  size_t count_;
  size_t index_ = 0;
  size_t offset_ = 0;
};

}  // namespace kinfolio::cli::ui
