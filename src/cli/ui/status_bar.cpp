/*
 * Collects the key legend entry by entry, then joins it to the position, on a second line if the
 * whole would be too wide.
 */
#include "cli/ui/status_bar.h"

#include "base/text.h"

namespace kinfolio::cli::ui {
namespace {

constexpr size_t kMostEntries = 8;
constexpr size_t kSpareColumns = 5;
constexpr std::string_view kSeparator = " | ";

}  // namespace

StatusBar::StatusBar(size_t current, size_t total)
    : position_(fmt::format("{}/{}", current, total)) {}

StatusBar& StatusBar::add(std::string_view key, std::string_view label) {
  // Separators use up the limit too, and later entries are dropped silently.
  if (count_ == kMostEntries) return *this;
  ++count_;
  if (key == "|") {
    entries_ += kSeparator;
    return *this;
  }
  if (!entries_.empty() && !entries_.ends_with(kSeparator)) entries_ += ' ';
  entries_ += fmt::format("[{}]{}", key, label);
  return *this;
}

std::string StatusBar::render(size_t columns) const {
  // A leading separator brings its own blank, so only a key needs the gap.
  const bool needs_gap = !position_.empty() && entries_.starts_with('[');
  std::string line = position_ + (needs_gap ? " " : "") + entries_;
  // At 80 columns, a size of 75 stays on one line and 76 is split.
  if (line.empty() || line.size() + kSpareColumns <= columns) return line;
  return fmt::format("{}\n{}", position_, text::trim(entries_));
}

}  // namespace kinfolio::cli::ui
