/*
 * Prints the message history as a table of six columns. The rows come from one query and the total
 * from another with the same filters, and everything is gathered in a page that is printed once at
 * the end. Headings, rules and entries all go through add_cells, which keeps the columns aligned.
 */
#include "cli/gateway/history.h"

#include <array>

#include "base/text.h"
#include "cli/gateway/formats.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::gateway {
namespace {

// The last width sets only the length of the rule, because the last column is not padded.
constexpr std::array<size_t, 6> kWidths{19, 8, 10, 20, 8, 30};
using Cells = std::array<std::string, kWidths.size()>;

// These limits are bytes, as shorten() counts them, and include its "...". Each stays within the
// width of its column, except the last, which is for the separate error line.
constexpr size_t kAgentBytes = 10;
constexpr size_t kRecipientBytes = 18;
constexpr size_t kPreviewBytes = 30;
constexpr size_t kErrorBytes = 60;

void add_cells(ui::Page& page, const Cells& cells) {
  // Stops before the last cell, which ends the line without trailing blanks.
  for (size_t i = 0; i + 1 < cells.size(); ++i) {
    page.add("{}  ", text::pad_right(cells[i], kWidths[i]));
  }
  page.add("{}\n", cells.back());
}

/// What calls for attention is in capitals.
std::string status_label(const std::string& status) {
  if (status == "flagged") return "FLAGGED";
  if (status == "denied") return "DENIED";
  if (status == "failed") return "FAILED";
  return status;
}

// An e-mail is known by its subject, any other message by the first line of its body.
std::string preview(const QueueEntry& entry) {
  if (entry.channel == "email") return entry.subject.value_or("(no subject)");
  return std::string(text::first_line(entry.body));
}

void add_heading(ui::Page& page, const GatewayHistory& args) {
  page.add_trusted(title("Gateway Message History"));
  if (args.status) page.add("Filter: status={}\n", *args.status);
  if (args.agent) page.add("Filter: agent={}\n", *args.agent);
  page.add("\n");
  add_cells(page, {"TIMESTAMP", "STATUS", "AGENT", "RECIPIENT", "CHANNEL", "PREVIEW"});
  Cells rules;
  for (size_t i = 0; i < rules.size(); ++i) rules[i] = rule(kWidths[i]);
  add_cells(page, rules);
}

void add_entry(ui::Page& page, const QueueEntry& entry, std::string_view agent_name) {
  add_cells(page, {utc_to_the_second(entry.created_at), status_label(entry.status),
                   shorten(agent_name, kAgentBytes),
                   shorten(entry.recipient_name.value_or(entry.recipient_address), kRecipientBytes),
                   entry.channel, shorten(preview(entry), kPreviewBytes)});
  // The reason gets a line of its own beneath the row, as the table has no column for it.
  if (entry.status == "failed" && entry.error_message) {
    page.add("  └─ Error: {}\n", shorten(*entry.error_message, kErrorBytes));
  }
}

}  // namespace

Result<void> run_history(Database& db, const GatewayHistory& args) {
  const std::vector<HistoryEntry> history =
      TRY(db.list_queue_history(args.status, args.agent, args.limit));
  ui::Page page;
  if (history.empty()) {
    page.add("No messages found.\n");
    if (args.status || args.agent) page.add("Try removing filters to see all history.\n");
    return ui::print(page);
  }

  // This count ignores the limit, so the footer can say "Showing 20 of 57 entries".
  const int64_t matching = TRY(db.count_queue_history(args.status, args.agent));
  add_heading(page, args);
  for (const HistoryEntry& row : history) add_entry(page, row.entry, row.agent_name);
  page.add("\nShowing {} of {} entries\n", history.size(), matching);
  // A full page suggests that the limit may have cut the list short.
  if (history.size() == args.limit) page.add("Use --limit to show more entries\n");
  return ui::print(page);
}

}  // namespace kinfolio::cli::gateway
