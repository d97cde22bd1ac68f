/*
 * Reads a contact card, draws it above a legend, and carries out the keys that open other screens.
 * The browser calls `read_card`, `draw_and_read_key` and `handle_key` in that order and then
 * starts again, so a change made in an opened screen reaches the card with the next read.
 */
#include "cli/contacts/card_view.h"

#include "cli/contacts/card.h"
#include "cli/contacts/edit_form.h"
#include "cli/contacts/message_thread.h"
#include "cli/messages/reader.h"
#include "cli/task/contact_tasks.h"
#include "cli/ui/pickers.h"

namespace kinfolio::cli::card_view {
namespace {

// One more than the card lists, which is enough to tell that there are more. It also caps the
// number in `task_label`.
constexpr uint32_t kTasksRead = 3;

/// A Messages database that cannot be read only costs the card its last line.
std::optional<LastMessage> find_last_message(const ContactDetail& detail) {
  // The result can fail, or succeed without a message; both end up as an absent value here.
  return messages::macos::get_last_message_for_handles(detail.phone_numbers(),
                                                       detail.email_addresses())
      .value_or(std::nullopt);
}

}  // namespace

std::string Card::task_label() const {
  return pending_tasks.empty() ? "ask" : fmt::format("ask ({})", pending_tasks.size());
}

Result<std::optional<Card>> read_card(Database& db, Uuid person_id, MessageLine message_line) {
  std::optional<ContactDetail> detail = TRY(db.get_contact_detail(person_id));
  if (!detail) return std::nullopt;
  Card card{.detail = std::move(*detail)};
  card.pending_tasks = TRY(db.get_pending_tasks_for_person(person_id, kTasksRead));
  // Must use `card.detail`, because `detail` was moved from above.
  if (message_line == MessageLine::Shown) card.last_message = find_last_message(card.detail);
  return card;
}

Result<ui::Key> draw_and_read_key(const Card& card, const ui::StatusBar& legend) {
  ui::Page page;
  display::print_full_contact_with_tasks(page, card.detail, card.last_message, card.pending_tasks);
  return ui::draw_and_read_key(page.add("\n{}: ", ui::Lines{legend.render()}));
}

Result<ui::Exit> handle_key(Database& db, const ui::Key& key, Uuid person_id) {
  // Other keys return before the query, so they cost no database access. `Back` tells the caller
  // to go on and interpret the key itself.
  if (!key.is('e', 'E', 'm', 'M', 'n', 'N', 't', 'T')) return ui::Exit::Back;
  // The card may have been on the screen for hours.
  const std::optional<ContactDetail> detail = TRY(db.get_contact_detail(person_id));
  // Not an error: the person was deleted while the card was shown, and the caller's next read will
  // notice.
  if (!detail) return ui::Exit::Back;

  TRY(ui::print("\n"));
  if (key.is('m', 'M')) return show::show_messages_screen(db, *detail);
  if (key.is('t', 'T')) {
    return task::run_tasks_for_contact(db, person_id, ui::stored_name(detail->person));
  }
  // These two forms report no exit of their own, so the card comes back after them, whereas
  // messages and tasks pass their exit on.
  TRY(key.is('e', 'E') ? list::handle_edit_all(db, *detail) : list::handle_notes(db, *detail));
  return ui::Exit::Back;
}

Result<ui::Exit> leave(ui::Exit exit) {
  TRY(ui::clear_screen());
  return exit;
}

}  // namespace kinfolio::cli::card_view
