/*
 * Redraws a prompt in place, below what the terminal already shows. Each draw lays the view out in
 * rows, prints those that fit on the screen and moves the cursor back to the input. Only the
 * distance from the top of the area to the cursor is kept between calls; the next draw or `finish`
 * climbs that far and erases from there, so nothing else may move the cursor in between.
 */
#include "cli/ui/prompt_area.h"

#include <algorithm>

#include "base/text.h"

namespace kinfolio::cli::ui {
namespace {

constexpr std::string_view kPlain;
constexpr std::string_view kDim = "\x1b[2m";
constexpr std::string_view kCyan = "\x1b[36m";

struct Cell {
  size_t row = 0;
  size_t column = 0;
};

/// Breaks text into rows itself, short of the last column, because terminals disagree on where
/// the cursor is once a row is full.
class Rows {
 public:
  // 80 columns give 79 cells. The floor of 3 leaves 2 cells, enough for a double-width character
  // on a fresh row.
  explicit Rows(size_t columns) : width_(std::max<size_t>(columns, 3) - 1) {}

  enum class Overflow { Wrap, Cut };

  void add(std::string_view text, std::string_view style, Overflow overflow = Overflow::Wrap) {
    // Only the text is filtered, since the filter would replace the escape byte of the style too.
    // Line breaks become blanks here, so rows begin only through `start_row`.
    const std::string shown = harmless(text);
    rows_.back() += style;
    for (std::string_view rest = shown; !rest.empty();) {
      const auto [character, size] = text::decode_first(rest);
      const size_t cells = text::display_width(character);
      if (column_ + cells > width_) {
        if (overflow == Overflow::Cut) break;
        start_row();
      }
      rows_.back() += rest.substr(0, size);
      column_ += cells;
      rest.remove_prefix(size);
    }
    if (!style.empty()) rows_.back() += "\x1b[0m";
  }

  void start_row() {
    rows_.emplace_back();
    column_ = 0;
  }

  Cell end() const { return {rows_.size() - 1, column_}; }
  const std::string& operator[](size_t row) const { return rows_[row]; }

 private:
  size_t width_;
  size_t column_ = 0;
  std::vector<std::string> rows_{1};
};

std::string with_gap(std::string_view question) {
  return fmt::format("{}{}", question, question.empty() || question.ends_with(' ') ? "" : " ");
}

}  // namespace

Result<Key> PromptArea::draw_and_read_key(const PromptView& view) {
  // While keys are waiting, as after a paste, drawing is put off until the last of them has been
  // read.
  if (!platform::has_pending_keys()) TRY(draw(view));
  return platform::read_key();
}

Result<void> PromptArea::finish(std::string_view question, std::string_view answer) {
  return print(wiped().add("{}\x1b[36m{}\x1b[0m\n", with_gap(question), answer));
}

Page PromptArea::wiped() const {
  Page page;
  // Terminals take a count of 0 as 1, so a move by nothing has to be left out, here and in `draw`.
  if (cursor_row_ > 0) page.add("\x1b[{}A", cursor_row_);
  page.add("\r\x1b[J");
  return page;
}

Result<void> PromptArea::draw(const PromptView& view) {
  const platform::TerminalSize size = term_size();
  Rows rows(size.columns);
  rows.add(with_gap(view.question) + view.input.before_cursor(), kPlain);
  const Cell cursor = rows.end();
  rows.add(view.input.after_cursor(), kPlain);
  rows.add(view.hint, kDim, Rows::Overflow::Cut);
  for (size_t i = 0; i < view.options.size(); ++i) {
    rows.start_row();
    rows.add(view.options[i], i == view.selected_option ? kCyan : kPlain, Rows::Overflow::Cut);
  }
  if (!view.help.empty()) {
    rows.start_row();
    rows.add(fmt::format("[{}]", view.help), kDim, Rows::Overflow::Cut);
  }

  // Rows that scroll off the screen could not be redrawn, so show only those around the cursor.
  const size_t first = std::max(cursor.row + 1, size.rows) - size.rows;
  // With 24 rows on the screen and the cursor in row 30, `first` is 31 - 24 = 7 and `last` is at
  // most 30.
  const size_t last = std::min(rows.end().row, first + size.rows - 1);
  Page page = wiped();
  for (size_t row = first; row <= last; ++row) {
    // A line break after the last row could scroll the screen. The CR goes to column 0, from which
    // the move to the right is counted.
    page.add_trusted(rows[row]).add_trusted(row < last ? "\n" : "\r");
  }
  if (last > cursor.row) page.add("\x1b[{}A", last - cursor.row);
  if (cursor.column > 0) page.add("\x1b[{}C", cursor.column);
  cursor_row_ = cursor.row - first;
  return print(page);
}

}  // namespace kinfolio::cli::ui
