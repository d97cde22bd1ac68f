/*
 * Builds the two pages of the approval screen as text. The list page picks a column layout by
 * terminal width, asks the cursor which entries fit the height and formats only those, each
 * through the same cell formatter as the column labels. The detail page shows one entry in full,
 * apart from a long body, which is cut. Both read entries without changing them; the cursor is the
 * only argument passed to be modified.
 */
#include "cli/gateway/queue_views.h"

#include <array>
#include <map>

#include "base/text.h"
#include "cli/gateway/formats.h"
#include "cli/gateway/keys.h"
#include "cli/gateway/types.h"
#include "cli/ui/screen.h"
#include "cli/ui/status_bar.h"

namespace kinfolio::cli::gateway::approve {
namespace {

constexpr size_t kColumns = 5;
using Cells = std::array<std::string, kColumns>;
using QueueLayout = std::array<size_t, kColumns>;

constexpr size_t kWideTerminal = 100;
// With four gaps of two and the flag mark, a row takes 79 + 8 + 1 = 88 columns here, and 55 + 8 +
// 1 = 64 in the narrow layout. Wider cells must still fit below kWideTerminal.
constexpr QueueLayout kWideLayout{8, 20, 30, 15, 6};
constexpr QueueLayout kNarrowLayout{6, 15, 20, 10, 4};
/// The heading, the column labels, the legend and the lines between them.
constexpr size_t kLinesAroundList = 6;
constexpr size_t kBodyLines = 15;
constexpr size_t kRuleWidth = 61;

bool is_flagged(const QueueEntry& entry) {
  return entry.status == name_of(types::QueueStatus::Flagged);
}

std::string channel_label(const QueueEntry& entry) {
  std::string label = entry.channel;
  for (char& letter : label) {
    // Only ASCII letters change; the bytes of other characters stay as they are.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  }
  return label;
}

std::string format_cells(const Cells& cells, const QueueLayout& layout) {
  std::vector<std::string> fitted;
  for (size_t i = 0; i < kColumns; ++i) {
    // Cutting comes before padding, so that long and short texts both end at the column's width
    // and the next column lines up.
    fitted.push_back(text::pad_right(ui::truncate(cells[i], layout[i]), layout[i]));
  }
  return text::join(fitted, "  ");
}

std::string format_row(const QueueEntry& entry, const std::vector<ApiKey>& agents,
                       const QueueLayout& layout) {
  // The order must follow the column labels in list_view. A missing name gives way to the address,
  // and a missing subject to the body.
  const Cells cells{channel_label(entry), entry.recipient_name.value_or(entry.recipient_address),
                    entry.subject.value_or(entry.body),
                    keys::get_agent_name(agents, entry.api_key_id), entry.priority};
  return (is_flagged(entry) ? "!" : " ") + format_cells(cells, layout);
}

void add_body(ui::Page& page, std::string_view body) {
  const std::vector<std::string_view> lines = text::split_lines(body);
  page.add("Message:\n{}\n", rule(kRuleWidth));
  // A body of 15 lines is shown whole; one of 16 shows 15 and the truncation mark.
  for (size_t i = 0; i < std::min(lines.size(), kBodyLines); ++i) page.add("  {}\n", lines[i]);
  if (lines.size() > kBodyLines) page.add("  ...(truncated)\n");
  page.add("{}\n\n", rule(kRuleWidth));
}

void add_context(ui::Page& page, const json::Value& context) {
  // The map puts the names in order, whatever their order in the stored text. A context that is
  // not an object leaves it empty, and only the heading is printed.
  std::map<std::string, std::string> sorted;
  if (const auto* object = context.get_if<json::Object>()) {
    for (const json::Member& member : object->members()) {
      sorted[member.key] = json::write(member.value, json::KeyOrder::Sorted);
    }
  }
  page.add("Context:\n");
  for (const auto& [name, value] : sorted) page.add("  {}: {}\n", name, value);
  page.add("\n");
}

}  // namespace

ui::Page list_view(const std::vector<QueueEntry>& entries, const std::vector<ApiKey>& agents,
                   ui::ListCursor& cursor, platform::TerminalSize size) {
  const QueueLayout& layout = size.columns >= kWideTerminal ? kWideLayout : kNarrowLayout;
  ui::Page page;
  page.add("GATEWAY QUEUE ({} pending)\n\n", entries.size());
  page.add("{}\n", format_cells({"CH", "TO", "SUBJECT/BODY", "AGENT", "PRI"}, layout));

  // Raising the height before subtracting keeps the unsigned result from wrapping and leaves at
  // least one row: 24 rows give 18 for the list, and 4 rows give 7 - 6 = 1.
  const auto rows = cursor.window(std::max(size.rows, kLinesAroundList + 1) - kLinesAroundList);
  for (size_t i = rows.first; i < rows.end; ++i) {
    page.add_row(format_row(entries[i], agents, layout), ui::highlight_if(i == cursor.index()));
  }
  if (entries.empty()) page.add("  No pending messages.\n\n");

  ui::StatusBar legend(cursor.position(), entries.size());
  legend.add("enter", " view").add("a", "pprove").add("d", "eny").add("↑/↓");
  legend.add("q", "/esc").add("Q", "uit");
  return page.add("\n{}\n", ui::Lines{legend.render(size.columns)});
}

ui::Page detail_view(const QueueEntry& entry, std::string_view agent_name) {
  ui::Page page;
  page.add("MESSAGE DETAIL\n\n");
  if (is_flagged(entry)) page.add("!! FLAGGED - Review carefully (matched content filter) !!\n\n");
  page.add("Agent:     {}\n", agent_name)
      .add("Channel:   {}\n", channel_label(entry))
      .add("Priority:  {}\n", entry.priority)
      .add("Status:    {}\n", entry.status)
      .add("Queued:    {}\n\n", utc_to_the_minute(entry.created_at))
      .add("To:        {}\n", entry.recipient_address);
  if (entry.recipient_name) page.add("           ({})\n", *entry.recipient_name);
  page.add("\n");
  if (entry.subject) page.add("Subject:   {}\n\n", *entry.subject);
  add_body(page, entry.body);
  // A context that is absent or cannot be parsed is left out, and the rest of the page still
  // appears.
  if (const auto context = types::read_agent_context(entry)) add_context(page, *context);

  ui::StatusBar legend;
  legend.add("a", "pprove").add("d", "eny").add("esc", " back").add("q", "uit");
  return page.add("{}\n", ui::Lines{legend.render()});
}

}  // namespace kinfolio::cli::gateway::approve
