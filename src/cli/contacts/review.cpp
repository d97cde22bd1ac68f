/*
 * Steps through the contacts by index and reads each card from the database just before it is
 * drawn, so that changes made during the review show up. A key is first checked for leaving, then
 * offered to the shared card handler, then to help and deletion here, and last it decides the next
 * index.
 */
#include "cli/contacts/review.h"

#include "cli/contacts/card_view.h"
#include "cli/contacts/deletion.h"
#include "cli/ui/help.h"

namespace kinfolio::cli::search {
namespace {

using card_view::Card;
using ui::KeyCode;

ui::StatusBar legend_for(const Card& card, size_t position, size_t total) {
  ui::StatusBar legend(position, total);
  legend.add("e", "dit").add("m", "sg").add("n", "ote").add("t", card.task_label());
  return legend.add("d", "el").separator().add("?").add("q");
}

size_t index_after(const ui::Key& key, size_t index) {
  // Writing a note finishes with a contact.
  if (key.is('j', 'J', ' ', KeyCode::Right, KeyCode::Enter, 'n', 'N')) return index + 1;
  // The index is unsigned and would wrap below 0, so going back from the first card stays there.
  if (key.is('k', 'K', KeyCode::Left) && index > 0) return index - 1;
  return index;
}

}  // namespace

Result<ui::Exit> run_search_review_mode(Database& db, const std::vector<Person>& persons) {
  const ui::RawModeGuard raw = TRY(ui::RawModeGuard::create());
  for (size_t index = 0; index < persons.size();) {
    const Uuid id = persons[index].id;
    const std::optional<Card> card =
        TRY(card_view::read_card(db, id, card_view::MessageLine::Shown));
    // The contact may be gone since the list was made. Deleting does not move the index, so a card
    // deleted below is passed over here in the next round.
    if (!card) {
      ++index;
      continue;
    }
    const ui::Key key =
        TRY(card_view::draw_and_read_key(*card, legend_for(*card, index + 1, persons.size())));
    if (key.is('Q')) return card_view::leave(ui::Exit::Quit);
    // Q in a screen opened from here closes the review, not the program.
    if (key.is(KeyCode::Esc, 'q') || TRY(card_view::handle_key(db, key, id)) == ui::Exit::Quit) {
      return card_view::leave(ui::Exit::Back);
    }
    if (key.is('?')) TRY(ui::show_help(ui::HelpPage::ContactCard));
    if (key.is('d', 'D')) {
      TRY(deletion::delete_with_undo(db, card->detail.person,
                                     deletion::AddressBookReport::Announced));
    }
    index = index_after(key, index);
  }
  TRY(ui::draw(ui::Page().add("Reviewed {} contacts.\n", persons.size())));
  return ui::Exit::Back;
}

}  // namespace kinfolio::cli::search
