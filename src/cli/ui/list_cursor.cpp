/*
 * Keeps a selected index and a scroll offset within a list; moves change the index alone, and
 * `window` lets the offset follow just before drawing.
 */
#include "cli/ui/list_cursor.h"

#include <algorithm>

namespace kinfolio::cli::ui {
namespace {

size_t minus_or_zero(size_t a, size_t b) { return a - std::min(a, b); }

}  // namespace

void ListCursor::set_count(size_t count) {
  count_ = count;
  // Moves the index again so that a shorter list pulls it back to the last entry.
  move_to(index_);
}

void ListCursor::move_to(size_t index) { index_ = std::min(index, minus_or_zero(count_, 1)); }

void ListCursor::up(size_t steps) { index_ = minus_or_zero(index_, steps); }

bool ListCursor::move_by_key(const platform::Key& key) {
  const bool is_up = key.is(platform::KeyCode::Up, 'k');
  const bool is_down = key.is(platform::KeyCode::Down, 'j');
  if (is_up) up();
  if (is_down) down();
  return is_up || is_down;
}

ListCursor::Window ListCursor::window(size_t page_size) {
  // Goes back to a cursor above the page and leaves no blank rows past the end; the next line
  // follows a cursor below. With 10 entries, index 7, offset 0 and a page of 5, the offset becomes
  // 3.
  offset_ = std::min({offset_, index_, minus_or_zero(count_, page_size)});
  offset_ = std::max(offset_, minus_or_zero(index_ + 1, page_size));
  return {.first = offset_, .end = std::min(offset_ + page_size, count_)};
}

void ListCursor::centre(size_t page_size) { offset_ = minus_or_zero(index_, page_size / 2); }

}  // namespace kinfolio::cli::ui
