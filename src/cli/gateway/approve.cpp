/*
 * Runs the interactive review of pending messages as two nested loops, a list and a detail view,
 * each of which draws a page and then acts on one key. Approving and denying both go through
 * decide(), from either view. The list loop reads the queue again on each pass, so a decided entry
 * drops out without any local bookkeeping. An absent Exit means carry on, while a present one
 * travels up and ends the screen.
 */
#include "cli/gateway/approve.h"

#include "cli/gateway/decision.h"
#include "cli/gateway/keys.h"
#include "cli/gateway/queue_views.h"

namespace kinfolio::cli::gateway::approve {
namespace {

using ui::Key;
using ui::KeyCode;

/// A resize draws nothing anew, so the entry under the cursor changes only after a key.
Result<Key> draw_and_await_key(const ui::Page& page) {
  return ui::draw_and_await(page, [](const Key& key) { return !key.is(KeyCode::Resize); });
}

// Raw mode delivers Ctrl+C as a key and not as a signal, so it has to be handled here.
bool is_escape(const Key& key) { return key.is(KeyCode::Esc) || key.is_control('c'); }

Result<void> show_result(std::string_view result) {
  TRY(draw_and_await_key(ui::Page().add("{}\n\nPress any key to continue...\n", result)));
  return {};
}

// An error from decide() is shown and the screen goes on; only a failure to draw or read a key is
// returned.
Result<void> approve_entry(Database& db, const QueueEntry& entry) {
  const Result<DecisionOutcome> outcome = decide(db, entry.id, Decision::Approve);
  if (!outcome) return show_result("Error: " + outcome.error().message);
  if (const auto* refused = std::get_if<Refused>(&*outcome)) {
    return show_result("Error: " + refused->message);
  }
  // Refused has been ruled out above, so the variant must hold Settled.
  const std::optional<std::string>& failure = std::get<Settled>(*outcome).action.error_message;
  return show_result(failure ? "Send failed: " + *failure : "Sent.");
}

// A denial that succeeds shows no result page, and an error from decide() is returned and ends the
// screen.
Result<void> deny_entry(Database& db, const QueueEntry& entry) {
  const DecisionOutcome outcome = TRY(decide(db, entry.id, Decision::Deny));
  if (const auto* refused = std::get_if<Refused>(&outcome)) {
    return show_result("Error: " + refused->message);
  }
  return {};
}

/// Approves or denies `entry` when the key asks for it, and tells whether it did.
Result<bool> decide_by_key(Database& db, const QueueEntry& entry, const Key& key) {
  if (key.is('a', 'A')) {
    TRY(approve_entry(db, entry));
  } else if (key.is('d', 'D')) {
    TRY(deny_entry(db, entry));
  } else {
    return false;
  }
  return true;
}

// Case matters here: q goes back, Q quits.
std::optional<ui::Exit> exit_by_key(const Key& key) {
  if (key.is('q')) return ui::Exit::Back;
  if (key.is('Q')) return ui::Exit::Quit;
  return std::nullopt;
}

// The keys serve only to show agent names, so a failed read gives an empty list and does not stop
// the review.
std::vector<ApiKey> known_agents(Database& db) {
  return db.list_api_keys().value_or(std::vector<ApiKey>());
}

/// Absent when the user goes back to the list.
Result<std::optional<ui::Exit>> review_entry(Database& db, const QueueEntry& entry) {
  const std::string agent_name = keys::get_agent_name(known_agents(db), entry.api_key_id);
  while (true) {
    const Key key = TRY(draw_and_await_key(detail_view(entry, agent_name)));
    // This leaves the whole screen, even for q; Esc and Backspace below return to the list.
    if (const auto exit = exit_by_key(key)) return exit;
    const bool decided = TRY(decide_by_key(db, entry, key));
    if (decided || is_escape(key) || key.is(KeyCode::Backspace)) return std::nullopt;
  }
}

}  // namespace

Result<ui::Exit> run_approve(Database& db) {
  const ui::RawModeGuard raw = TRY(ui::RawModeGuard::create());
  ui::ListCursor cursor;
  while (true) {
    const std::vector<QueueEntry> entries = TRY(db.list_pending_queue());
    // The queue may have shrunk since the last pass, so the cursor learns the new count before it
    // is drawn or used as an index.
    cursor.set_count(entries.size());
    const Key key =
        TRY(draw_and_await_key(list_view(entries, known_agents(db), cursor, ui::term_size())));

    if (is_escape(key)) return ui::Exit::Back;
    if (const auto exit = exit_by_key(key)) return *exit;
    // With no entries there is nothing to select, and this check keeps the indexing below within
    // bounds.
    if (entries.empty() || cursor.move_by_key(key)) continue;

    // The entry that was drawn as selected, whatever has joined the queue since.
    const QueueEntry& selected = entries[cursor.index()];
    if (key.is(KeyCode::Enter)) {
      if (const auto exit = TRY(review_entry(db, selected))) return *exit;
    } else {
      TRY(decide_by_key(db, selected, key));
    }
  }
}

}  // namespace kinfolio::cli::gateway::approve
