/*
 * Lets the user mark contacts that have neither e-mail nor phone, then deletes the marked ones
 * together. Each pass of `MarkingScreen` reads the list anew, takes out the queued persons, draws
 * a page and handles one key. Marking changes nothing but the queue in memory. Leaving the screen
 * is what starts the deletion, so u is the key for dropping the queue before that.
 */
#include "cli/contacts/cleanup.h"

#include <thread>
#include <unordered_map>

#include "base/text.h"
#include "cli/contacts/cleanup_deletion.h"
#include "cli/contacts/detail.h"
#include "cli/ui/list_cursor.h"
#include "cli/ui/pickers.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::cleanup {
namespace {

using ui::KeyCode;
using Window = ui::ListCursor::Window;

constexpr size_t kNameWidth = 40;
constexpr size_t kNotesWidth = 30;

std::string format_row(std::string_view name, std::string_view notes) {
  // Cuts and then pads the name, so that the notes start in the same column in each row. The
  // heading goes through this function too and lines up with them. Only the first line of the
  // notes is used, as a contact has one row.
  return fmt::format("{}  {}",
                     text::pad_right(text::ellipsize(name, kNameWidth, "..."), kNameWidth),
                     text::ellipsize(text::first_line(notes), kNotesWidth, "..."));
}

/// The list in which the user marks contacts. A marked one leaves the list and joins the queue.
class MarkingScreen {
 public:
  explicit MarkingScreen(Database& db) : db_(db) {}

  /// Gives the queue, once the user leaves or nothing is left to mark.
  Result<std::vector<Person>> run();

 private:
  enum class Next { Stay, Leave };

  Result<Next> run_pass();
  ui::Page render(Window window) const;
  Result<Next> handle_key(const ui::Key& key, Window window);
  void mark(Window rows);

  Database& db_;
  std::vector<Person> shown_;
  // Holds copies, since `shown_` is replaced on each pass. The key makes a person count once; the
  // order of marking is not kept.
  std::unordered_map<Uuid, Person> queue_;
  ui::ListCursor cursor_;
};

Result<std::vector<Person>> MarkingScreen::run() {
  const ui::RawModeGuard raw = TRY(ui::RawModeGuard::create());
  Next next = Next::Stay;
  while (next == Next::Stay) next = TRY(run_pass());
  std::vector<Person> queued;
  queued.reserve(queue_.size());
  for (auto& entry : queue_) queued.push_back(std::move(entry.second));
  return queued;
}

Result<MarkingScreen::Next> MarkingScreen::run_pass() {
  shown_ = TRY(db_.find_persons_missing_both(kNoLimit));
  // Queued persons are still in the database, so the query keeps returning them.
  std::erase_if(shown_, [this](const Person& person) { return queue_.contains(person.id); });
  if (shown_.empty() && queue_.empty()) {
    TRY(ui::draw(ui::Page()
                     .add("No incomplete contacts found.\n")
                     .add("\nAll contacts have either email or phone.\n")));
  }
  // Also reached when the last contact on the list has just been marked; the screen then ends by
  // itself and the deletion follows.
  if (shown_.empty()) return Next::Leave;

  // Must come before the window and the index are used, because the list may be shorter than in
  // the last pass.
  cursor_.set_count(shown_.size());
  const Window window = cursor_.window(ui::page_size());
  const ui::Key key = TRY(ui::draw_and_read_key(render(window)));
  return handle_key(key, window);
}

ui::Page MarkingScreen::render(Window window) const {
  ui::Page page;
  page.add("Incomplete Contacts (missing email & phone)\n\n{}\n", format_row("NAME", "NOTES"));
  for (size_t i = window.first; i < window.end; ++i) {
    page.add_row(format_row(ui::stored_name(shown_[i]), shown_[i].notes.value_or("")),
                 ui::highlight_if(i == cursor_.index()));
  }
  page.add("\n{}/{}  ", cursor_.position(), cursor_.count());
  if (queue_.empty()) {
    page.add("[↑↓] move [d] mark [D] mark page [enter] view [esc] back\n");
  } else {
    page.add("queued: {}  [d] mark [D] page [u] undo [enter] view [esc] delete\n", queue_.size());
  }
  return page;
}

Result<MarkingScreen::Next> MarkingScreen::handle_key(const ui::Key& key, Window window) {
  // Ctrl+D, pressed in the hope of leaving, must not mark a contact for deletion.
  if (key.is(KeyCode::Character) && key.has_modifier()) return Next::Stay;
  if (key.is('q', KeyCode::Esc)) return Next::Leave;
  if (key.is(KeyCode::Enter)) {
    const ui::Exit exit = TRY(show::run_show(db_, shown_[cursor_.index()].id.to_string()));
    // Quitting from the detail screen ends the marking as well, just as q does here.
    return exit == ui::Exit::Quit ? Next::Leave : Next::Stay;
  }
  // The range excludes its end: with the cursor at 4, {4, 5} marks row 4 alone.
  if (key.is('d')) mark({cursor_.index(), cursor_.index() + 1});
  if (key.is('D')) mark(window);
  if (key.is('u', 'U')) queue_.clear();
  cursor_.move_by_key(key);
  return Next::Stay;
}

// `rows` must come from the current pass, as its indices point into the present `shown_`. A person
// who is already queued is left as is.
void MarkingScreen::mark(Window rows) {
  for (size_t i = rows.first; i < rows.end; ++i) queue_.emplace(shown_[i].id, shown_[i]);
}

}  // namespace

Result<void> run_cleanup(Database& db) {
  // Raw mode ends when `run` returns, so the deletion and its report run outside it.
  const std::vector<Person> queued = TRY(MarkingScreen(db).run());
  if (queued.empty()) return {};
  return delete_queued(db, queued,
                       [](std::chrono::seconds pause) { std::this_thread::sleep_for(pause); });
}

}  // namespace kinfolio::cli::cleanup
