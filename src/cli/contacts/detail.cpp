/*
 * Finds a contact by UUID or by search words and shows its card in a loop that reads one key at a
 * time. Both ways end in `interactive_display`, which reads the card anew after each key it has
 * handled. The returned exit tells the caller whether to go back or to quit.
 */
#include "cli/contacts/detail.h"

#include "base/text.h"
#include "cli/contacts/card_view.h"
#include "cli/contacts/deletion.h"
#include "cli/ui/pickers.h"

namespace kinfolio::cli::show {
namespace {

using card_view::Card;

Result<std::optional<Card>> read_card(Database& db, Uuid id) {
  return card_view::read_card(db, id, card_view::MessageLine::Shown);
}

// Each pair is a key and the rest of its word, so "e" and "dit" read as "edit". The label for "t"
// comes from the card, so the legend is built anew for each drawing.
ui::StatusBar legend_for(const Card& card) {
  ui::StatusBar legend;
  legend.add("e", "dit").add("n", "ote").add("m", "sg").add("t", card.task_label());
  return legend.add("d", "el").add("q", "/esc").add("Q", "uit");
}

Result<void> delete_contact(Database& db, const Person& person) {
  // An empty result stands both for a refusal and for a person already gone, and neither is
  // announced as a deletion.
  if (!TRY(deletion::confirm_and_delete(db, person, deletion::AddressBookReport::Quiet))) return {};
  return ui::draw(ui::Page().add("Deleted: {}\n", ui::stored_name(person)));
}

/// Runs until the user leaves or the person is gone.
Result<ui::Exit> interactive_display(Database& db, Card first) {
  const ui::RawModeGuard raw = TRY(ui::RawModeGuard::create());
  std::optional<Card> card = std::move(first);
  while (card) {
    const Person& person = card->detail.person;
    const ui::Key key = TRY(card_view::draw_and_read_key(*card, legend_for(*card)));
    if (key.is(ui::KeyCode::Esc, 'q')) return card_view::leave(ui::Exit::Back);
    // 'Q' is tested first, so `handle_key` does not run for it.
    if (key.is('Q') || TRY(card_view::handle_key(db, key, person.id)) == ui::Exit::Quit) {
      return card_view::leave(ui::Exit::Quit);
    }
    if (key.is('d', 'D')) TRY(delete_contact(db, person));
    // Shows what the key changed, and ends the loop once the person is gone. `person` refers into
    // the old card, so its id must be read before the assignment replaces that card.
    card = TRY(read_card(db, person.id));
  }
  return ui::Exit::Back;
}

Result<ui::Exit> show_person_detail(Database& db, const Person& person) {
  std::optional<Card> card = TRY(read_card(db, person.id));
  if (card) return interactive_display(db, std::move(*card));
  ui::eprint("Warning: Could not load details for {}\n", person.id.to_string());
  return ui::Exit::Back;
}

Result<ui::Exit> show_match(Database& db, const Terms& words) {
  const std::vector<Person> matches = TRY(db.search_persons_multi(words, Case::Ignore, kNoLimit));
  if (matches.empty()) TRY(ui::print("No matches.\n"));
  const std::optional<Person> chosen = TRY(ui::select_contact(db, matches));
  if (!chosen) return ui::Exit::Back;
  return show_person_detail(db, *chosen);
}

}  // namespace

Result<ui::Exit> run_show(Database& db, std::string_view identifier) {
  const std::string_view trimmed = text::trim(identifier);
  if (trimmed.empty()) return fail("Identifier cannot be empty.");
  const std::optional<Uuid> id = Uuid::parse(trimmed);
  // Anything that does not parse as a UUID is searched for as words.
  if (!id) return show_match(db, text::split_words(trimmed));

  std::optional<Card> card = TRY(read_card(db, *id));
  if (card) return interactive_display(db, std::move(*card));
  TRY(ui::print("No contact found with ID: {}\n", trimmed));
  return ui::Exit::Back;
}

}  // namespace kinfolio::cli::show
