#include "cli/ui/help.h"

#include <array>
#include <span>

#include "base/text.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::ui {
namespace {

/// A line without a description is the heading of a section.
struct HelpLine {
  std::string_view keys;
  std::string_view description;
};

constexpr size_t kKeyColumnWidth = 14;

constexpr auto kContactCardHelp = std::to_array<HelpLine>({
    {"NAVIGATION"},
    {"j / ↓ / →", "Next contact"},
    {"k / ↑ / ←", "Previous contact"},
    {"g / G", "Jump to first / last"},
    {"v", "Toggle card/table view"},
    {"ACTIONS"},
    {"e", "Edit contact (all fields)"},
    {"m", "View messages"},
    {"n", "Edit notes"},
    {"t", "View/manage tasks"},
    {"d", "Delete (with confirmation)"},
    {"EXIT"},
    {"q / Esc", "Back to previous screen"},
    {"Q", "Quit application"},
    {"?", "This help screen"},
});

constexpr auto kListHelp = std::to_array<HelpLine>({
    {"LIST NAVIGATION"},
    {"j / ↓", "Move down"},
    {"k / ↑", "Move up"},
    {"g / Home", "Jump to first"},
    {"G / End", "Jump to last"},
    {"Enter", "View contact details"},
    {"EXIT"},
    {"q / Esc", "Back to menu"},
    {"Q", "Quit application"},
    {"?", "This help screen"},
});

std::span<const HelpLine> lines_of(HelpPage view) {
  if (view == HelpPage::List) return kListHelp;
  return kContactCardHelp;
}

}  // namespace

Result<void> show_help(HelpPage view) {
  Page page;
  for (const HelpLine& line : lines_of(view)) {
    if (line.description.empty()) {
      page.add("\n{}\n\n", line.keys);
    } else {
      page.add("  {}{}\n", text::pad_right(line.keys, kKeyColumnWidth), line.description);
    }
  }
  TRY(draw_and_read_key(page.add("\n\nPress any key to return...\n")));
  return {};
}

}  // namespace kinfolio::cli::ui
