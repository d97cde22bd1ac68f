/*
 * Runs a key loop in raw mode over three pages: an offer to write when there are no messages, the
 * list, and a single message. The list and the message page share one cursor, so moving through
 * messages also moves the selection in the list. The two handlers that run() calls return an empty
 * optional to go on and a value to end the screen.
 */
#include "cli/contacts/message_thread.h"

#include "base/text.h"
#include "cli/contacts/write_message.h"
#include "cli/messages/reader.h"
#include "cli/ui/display.h"
#include "cli/ui/list_cursor.h"
#include "cli/ui/pickers.h"
#include "cli/ui/status_bar.h"

namespace kinfolio::cli::show {
namespace {

using ui::Exit;
using ui::Key;
using ui::KeyCode;

constexpr int32_t kThreadLength = 50;
constexpr size_t kSnippetLength = 50;

// Holds references to the database and the contact, so both must outlive it.
class Thread {
 public:
  Thread(Database& db, const ContactDetail& detail)
      : db_(db), detail_(detail), name_(ui::stored_name(detail.person)) {}

  Result<Exit> run() {
    // Held until run() returns, so that all pages are drawn and read in the same mode.
    const ui::RawModeGuard raw = TRY(ui::RawModeGuard::create());
    TRY(start_over());
    while (true) {
      // Chosen anew in each round, so the list takes over as soon as a reload finds messages.
      const std::optional<Exit> exit = TRY(messages_.empty() ? offer_first_message() : browse());
      if (exit) return *exit;
    }
  }

 private:
  Result<void> start_over() {
    messages_ = TRY(messages::macos::get_messages_for_handles(
        detail_.phone_numbers(), detail_.email_addresses(), kThreadLength));
    // The pages index messages_ with the cursor, so it must be rebuilt whenever the messages are
    // replaced.
    cursor_ = ui::ListCursor(messages_.size());
    return {};
  }

  Result<std::optional<Exit>> offer_first_message() {
    ui::Page page;
    page.add("No messages for this contact.\n\n{}: ", ui::Lines{with_writing_keys({})});
    // Only keys that dismiss, quit or start writing get past this wait, which is why anything else
    // below can count as going back.
    const Key key = TRY(ui::draw_and_await(page, [this](const Key& pressed) {
      return ui::dismisses(pressed) || pressed.is('Q') || starts_writing(pressed);
    }));
    if (!starts_writing(key)) return key.is('Q') ? Exit::Quit : Exit::Back;
    TRY(write(key));
    // Reloads whatever came of the writing, as there is no selection to lose here.
    TRY(start_over());
    return std::nullopt;
  }

  Result<std::optional<Exit>> browse() {
    const Key key = TRY(ui::draw_and_read_key(list_page()));
    if (key.is('q', KeyCode::Esc)) return Exit::Back;
    if (key.is('Q')) return Exit::Quit;
    if (key.is(KeyCode::Enter)) {
      // Leaving the message page with Back returns to the list; only Quit goes further up.
      if (TRY(view_messages()) == Exit::Quit) return Exit::Quit;
    } else if (starts_writing(key)) {
      // A reload replaces the cursor and with it the selection, so it is done only after something
      // was sent.
      if (TRY(write(key)) == Written::Sent) TRY(start_over());
    } else {
      cursor_.move_by_key(key);
    }
    return std::nullopt;
  }

  Result<Exit> view_messages() {
    while (true) {
      const Key key = TRY(ui::draw_and_read_key(message_page()));
      if (ui::dismisses(key)) return Exit::Back;
      if (key.is('Q')) return Exit::Quit;
      cursor_.move_by_key(key);
    }
  }

  bool can_text() const { return get_send_address(detail_).has_value(); }
  bool can_email() const { return !detail_.emails.empty(); }
  // Uses the same conditions as the legend in with_writing_keys(), so that a key works exactly
  // when it is shown.
  bool starts_writing(const Key& key) const {
    return (key.is('t', 'T') && can_text()) || (key.is('@') && can_email());
  }
  // Expects a key that starts_writing() has accepted: whatever is not '@' is taken for a text.
  Result<Written> write(const Key& key) {
    return key.is('@') ? write_email(db_, detail_) : write_text(detail_);
  }

  std::string with_writing_keys(ui::StatusBar legend) const {
    if (can_text()) legend.add("t", "ext");
    if (can_email()) legend.add("@", "email");
    return legend.add("q", "/esc").add("Q", "uit").render();
  }

  ui::Page list_page() {
    ui::Page page;
    page.add("Messages: {}\n\n", name_);
    // Centring changes the cursor and must come before the window is taken. It is also why this
    // method is not const, unlike message_page().
    cursor_.centre(ui::page_size());
    const ui::ListCursor::Window rows = cursor_.window(ui::page_size());
    for (size_t i = rows.first; i < rows.end; ++i) {
      const LastMessage& message = messages_[i];
      page.add("{} {} {} \"{}\"\n", i == cursor_.index() ? ">" : " ",
               message.is_from_me ? "→" : "←", display::format_message_date(message.date),
               ui::truncate(text::trim(text::first_line(message.text)), kSnippetLength));
    }
    ui::StatusBar legend(cursor_.position(), cursor_.count());
    legend.add("↑/↓", " select").add("enter", " view");
    page.add("\n{}", ui::Lines{with_writing_keys(legend)});
    return page;
  }

  ui::Page message_page() const {
    // Needs at least one message. That holds because run() goes to browse(), and from there to
    // this page, only when messages_ is not empty.
    const LastMessage& message = messages_[cursor_.index()];
    ui::StatusBar legend(cursor_.position(), cursor_.count());
    legend.add("↑/↓", " prev/next").add("enter", " back").add("q", "/esc").add("Q", "uit");
    ui::Page page;
    page.add("{}: {}\n", message.is_from_me ? "To" : "From", name_);
    page.add("{}\n\n", display::format_message_date(message.date));
    page.add("{}\n\n{}", ui::Lines{message.text}, ui::Lines{legend.render()});
    return page;
  }

  Database& db_;
  const ContactDetail& detail_;
  std::string name_;
  std::vector<LastMessage> messages_;
  ui::ListCursor cursor_;
};

}  // namespace

Result<Exit> show_messages_screen(Database& db, const ContactDetail& detail) {
  return Thread(db, detail).run();
}

}  // namespace kinfolio::cli::show
