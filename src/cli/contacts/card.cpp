/*
 * Builds the text of the contact card from top to bottom, from the photo and the name down to the
 * last message. Optional parts add nothing when they have no data, not even their blank line, so
 * the height of the card varies. The contact data comes from the caller; only the photo is looked
 * up here, by the person's id.
 */
#include "cli/contacts/card.h"

#include <algorithm>

#include "base/text.h"
#include "cli/photo/photo_utils.h"
#include "cli/ui/display.h"
#include "cli/ui/pickers.h"

namespace kinfolio::cli::display {
namespace {

constexpr size_t kNoteLimit = 60;
constexpr size_t kTaskTitleLimit = 45;
constexpr size_t kMessageLimit = 40;
constexpr size_t kTasksShown = 2;

void add_details(ui::Page& page, const ContactDetail& detail) {
  for (const Affiliation& affiliation : detail.organizations) {
    const std::optional<std::string>& title = affiliation.link.title;
    page.add("  {}{}\n", title ? *title + " at " : "", affiliation.organization.name);
  }
  for (const Email& email : detail.emails) page.add("  {}\n", email.email_address);
  for (const Phone& phone : detail.phones) page.add("  {}\n", phone.phone_number);
  for (const Address& address : detail.addresses) {
    // Only city and state are used. An address for which they give no text adds no line.
    if (const auto place = format_location(address.city, address.state)) page.add("  {}\n", *place);
  }
}

// Counts characters rather than bytes. Notes of 60 characters stay whole; of 61 the first 59 are
// kept, blanks at the cut are dropped so that none stands before the ellipsis, and the result has
// at most 60.
std::string shorten_notes(const std::string& notes) {
  if (text::char_count(notes) <= kNoteLimit) return notes;
  return std::string(text::trim_end(text::first_chars(notes, kNoteLimit - 1))) + "…";
}

void add_tasks(ui::Page& page, const std::vector<Task>& tasks) {
  if (tasks.empty()) return;
  page.add("\n");
  for (size_t i = 0; i < std::min(tasks.size(), kTasksShown); ++i) {
    page.add("  [ ] Q{} {}\n", tasks[i].quadrant,
             truncate_message(tasks[i].title, kTaskTitleLimit));
  }
  // Two tasks fill the card without this line, and a third one is announced as "+1 more".
  if (tasks.size() > kTasksShown) page.add("  ... +{} more\n", tasks.size() - kTasksShown);
}

// The sign gives the direction: '>' for a message the user sent, '<' for one received.
void add_message(ui::Page& page, const LastMessage& message) {
  page.add("\n  {} {} \"{}\"\n", message.is_from_me ? '>' : '<', format_message_date(message.date),
           truncate_message(message.text, kMessageLimit));
}

}  // namespace

void print_full_contact_with_tasks(ui::Page& page, const ContactDetail& detail,
                                   const std::optional<LastMessage>& last_message,
                                   const std::vector<Task>& pending_tasks) {
  const Person& person = detail.person;
  page.add_trusted(photo_utils::render_photo(person.id));
  page.add("{}\n\n", ui::stored_name(person));
  add_details(page, detail);
  if (person.notes && !person.notes->empty()) {
    page.add("  {}\n", ui::Lines{shorten_notes(*person.notes)});
  }
  if (!person.ai_contact_allowed) page.add("  [AI contact: disabled]\n");
  add_tasks(page, pending_tasks);
  if (last_message) add_message(page, *last_message);
}

}  // namespace kinfolio::cli::display
