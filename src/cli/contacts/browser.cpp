/*
 * Lets the user walk through a list of persons, one card at a time or as a table. `Browser::run`
 * repeats passes until `exit_` is set; a pass reads what it shows from the database, draws it,
 * waits for one key and acts on it. Both views share one cursor, so switching between them keeps
 * the current person. Keys that a view does not finish with go on to `handle_common_key`.
 */
#include "cli/contacts/browser.h"

#include "cli/contacts/card_view.h"
#include "cli/contacts/deletion.h"
#include "cli/contacts/table.h"
#include "cli/ui/help.h"
#include "cli/ui/list_cursor.h"
#include "cli/ui/pickers.h"

namespace kinfolio::cli::list {
namespace {

using card_view::Card;
using ui::Key;
using ui::KeyCode;

Result<ui::Exit> report_no_contacts() {
  TRY(ui::print("No contacts to browse.\n"));
  return ui::Exit::Back;
}

/// One visit to a fixed list of persons. Those who are deleted meanwhile keep their places in it.
class Browser {
 public:
  Browser(Database& db, const std::vector<Person>& persons, View view)
      : db_(db), persons_(persons), view_(view), cursor_(persons.size()) {}

  // The guard lives as long as the loop, so raw mode covers each pass and ends on every way out,
  // errors included.
  Result<ui::Exit> run() {
    const ui::RawModeGuard raw = TRY(ui::RawModeGuard::create());
    while (!exit_) TRY(view_ == View::Card ? card_pass() : table_pass());
    return *exit_;
  }

 private:
  // Setting `exit_` does not stop the current pass; `run` sees it once the pass has returned.
  Result<void> close(ui::Exit exit) {
    exit_ = exit;
    return ui::clear_screen();
  }

  /// The keys that mean the same in both views.
  Result<void> handle_common_key(const Key& key, ui::HelpPage help) {
    if (key.is(KeyCode::Esc, 'q')) return close(ui::Exit::Back);
    if (key.is('Q')) return close(ui::Exit::Quit);
    if (key.is('?')) return ui::show_help(help);
    if (key.is(KeyCode::Home, 'g')) cursor_.move_to(0);
    // The subtraction needs a list that is not empty, which `run_browse` ensures.
    if (key.is(KeyCode::End, 'G')) cursor_.move_to(persons_.size() - 1);
    cursor_.move_by_key(key);
    return {};
  }

  /// Moves to the first person from the cursor on who still exists, else to the nearest before it.
  Result<std::optional<Card>> read_nearest_card() {
    const size_t start = cursor_.index();
    const size_t ahead = persons_.size() - start;
    for (size_t step = 0; step < persons_.size(); ++step) {
      // Tries each index once, first forward and then backward. With 5 persons and the cursor at
      // 2, `ahead` is 3: steps 0 to 2 try 2, 3 and 4, and steps 3 and 4 try 5-1-3 = 1 and 5-1-4 =
      // 0.
      cursor_.move_to(step < ahead ? start + step : persons_.size() - 1 - step);
      std::optional<Card> card = TRY(
          card_view::read_card(db_, persons_[cursor_.index()].id, card_view::MessageLine::Omitted));
      if (card) return card;
    }
    return std::nullopt;
  }

  Result<void> card_pass() {
    const std::optional<Card> card = TRY(read_nearest_card());
    if (!card) {
      TRY(ui::clear_screen());
      // Everyone in the list is gone by now, so the visit ends as it would have for an empty list.
      exit_ = TRY(report_no_contacts());
      return {};
    }
    // The position is taken after `read_nearest_card`, which may have moved the cursor past
    // deleted persons.
    ui::StatusBar legend(cursor_.position(), cursor_.count());
    legend.add("e", "dit").add("m", "sg").add("n", "ote").add("t", card->task_label());
    legend.add("d", "el").add("v", "iew").separator().add("?");
    const Key key = TRY(card_view::draw_and_read_key(*card, legend));
    return handle_card_key(key, card->detail.person);
  }

  Result<void> handle_card_key(const Key& key, const Person& person) {
    if (key.is(KeyCode::Enter, KeyCode::Right, ' ')) {
      cursor_.down();
    } else if (key.is(KeyCode::Left)) {
      cursor_.up();
    } else if (key.is('v', 'V')) {
      view_ = View::Table;
      // Card passes move the cursor without regard to a page, so the table's window is set around
      // it at the switch.
      cursor_.centre(ui::page_size());
    } else if (key.is('d', 'D')) {
      // The list itself stays as it is. The next card pass finds the person gone and moves on to
      // the nearest one left.
      return deletion::delete_with_undo(db_, person, deletion::AddressBookReport::Quiet);
    } else if (TRY(card_view::handle_key(db_, key, person.id)) == ui::Exit::Quit) {
      // Q in a screen opened from here closes the browser, not the program.
      return close(ui::Exit::Back);
    }
    return handle_common_key(key, ui::HelpPage::ContactCard);
  }

  // A deleted person still gets a row, because the rows must match the indices of `persons_` that
  // the cursor uses. The name then comes from the copy in the list.
  Result<ContactListRow> read_row(const Person& person) {
    std::optional<ContactListRow> row = TRY(db_.get_contact_row(person.id));
    if (row) return std::move(*row);
    return ContactListRow{.id = person.id, .name = ui::stored_name(person), .email = "(deleted)"};
  }

  // Queries only the rows inside the window, so the cost of a pass depends on the page and not on
  // the length of the list.
  Result<ui::Page> table_page(size_t page_size) {
    const size_t columns = ui::term_size().columns;
    ui::Page page;
    print_table_header(page, columns);
    const ui::ListCursor::Window window = cursor_.window(page_size);
    for (size_t i = window.first; i < window.end; ++i) {
      const ContactListRow row = TRY(read_row(persons_[i]));
      print_contact_row(page, row, columns, ui::highlight_if(i == cursor_.index()));
    }
    ui::StatusBar legend(cursor_.position(), cursor_.count());
    legend.add("↑↓").add("g/G").add("enter").add("v", "iew");
    legend.separator().add("?").add("q").add("Q", "uit");
    page.add("\n{}\n", ui::Lines{legend.render()});
    return page;
  }

  Result<void> table_pass() {
    // Read once per pass, so that the page drawn and the jump of a page key agree even if the
    // terminal is resized in between.
    const size_t page_size = ui::page_size();
    const ui::Page page = TRY(table_page(page_size));
    const Key key = TRY(ui::draw_and_read_key(page));
    if (key.is(KeyCode::Enter, 'v', 'V')) view_ = View::Card;
    if (key.is(KeyCode::PageUp)) cursor_.up(page_size);
    if (key.is(KeyCode::PageDown, ' ')) cursor_.down(page_size);
    return handle_common_key(key, ui::HelpPage::List);
  }

  Database& db_;
  // A reference, not a copy: the caller's vector must outlive the browser and keep its order, as
  // the cursor holds only an index into it.
  const std::vector<Person>& persons_;
  View view_;
  ui::ListCursor cursor_;
  // Empty as long as the visit goes on.
  std::optional<ui::Exit> exit_;
};

}  // namespace

Result<ui::Exit> run_browse(Database& db, const std::vector<Person>& persons, View view) {
  if (persons.empty()) return report_no_contacts();
  return Browser(db, persons, view).run();
}

}  // namespace kinfolio::cli::list
