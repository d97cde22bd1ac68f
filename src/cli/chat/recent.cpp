/*
 * Lists the handles of recent messages and matches them with contacts by phone number or email
 * address. show_recent reads the handles, then list_partners builds a Directory over all contacts,
 * prints a row per handle and puts the matched persons into session.last_results for /browse. The
 * Directory holds pointers into the contact list, so that list has to stay alive and unchanged
 * while rows are made.
 */
#include "cli/chat/recent.h"

#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "cli/messages/reader.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::chat {
namespace {

/// Numbers are compared by their last digits, so that a country code makes no difference.
constexpr size_t kComparedDigits = 10;
constexpr size_t kNameWidth = 20;
constexpr size_t kAgeWidth = 12;

// Both sides of a comparison go through this: "+1 (555) 010-0199" and "555-010-0199" both give
// "5550100199".
std::string phone_key(std::string_view number) {
  return std::string(text::last_chars(text::keep_digits(number), kComparedDigits));
}

/// Finds the person behind a handle: of several, the first in `contacts`, which must outlive it.
class Directory {
 public:
  explicit Directory(const std::vector<ContactHandles>& contacts) {
    for (const ContactHandles& contact : contacts) {
      for (const std::string& number : contact.phones) {
        std::string key = phone_key(number);
        // Shorter numbers are not stored, so a short code matches no contact by phone, and neither
        // does an email address with only a few digits in it. As emplace keeps an existing key,
        // the first contact with a number wins.
        if (key.size() == kComparedDigits) by_phone_.emplace(std::move(key), &contact.person);
      }
      for (const std::string& address : contact.emails) {
        by_email_.emplace(text::to_lower(address), &contact.person);
      }
    }
  }

  // Tries the handle as a phone number first, then as an email address regardless of case. Gives
  // nullptr when neither matches.
  const Person* find(std::string_view handle) const {
    const auto phone = by_phone_.find(phone_key(handle));
    if (phone != by_phone_.end()) return phone->second;
    const auto email = by_email_.find(text::to_lower(handle));
    return email != by_email_.end() ? email->second : nullptr;
  }

 private:
  std::unordered_map<std::string, const Person*> by_phone_;
  std::unordered_map<std::string, const Person*> by_email_;
};

// Counts full days elapsed, not calendar dates: a message from 23 hours ago is "today" even if it
// was sent yesterday, and one from 47 hours ago is "1 day ago".
std::string format_age(Timestamp then, Timestamp now) {
  const int64_t days = (now.unix_seconds - then.unix_seconds) / kSecondsPerDay;
  if (days == 0) return "today";
  return days == 1 ? "1 day ago" : fmt::format("{} days ago", days);
}

std::string_view service_word(MessageService service) {
  if (service == MessageService::IMessage) return "iMessage";
  return service == MessageService::Sms ? "SMS" : "Message";
}

void add_row(ui::Page& page, const RecentHandle& recent, const Person* person, Timestamp now) {
  const bool is_known = person != nullptr;
  // A contact without a display name is shown by its handle, but without the "(unknown)" mark.
  const std::string name = is_known ? person->display_name.value_or(recent.handle) : recent.handle;
  page.add("  {} {}  {}{}\n", text::pad_right(name, kNameWidth),
           text::pad_right(format_age(recent.last_date, now), kAgeWidth),
           service_word(recent.service), is_known ? "" : "  (unknown)");
}

// With 3 matched and 2 unknown this gives "3 contacts, 2 unknown. /browse to view details." With
// none matched, /browse is not mentioned, as there is nothing to open.
std::string format_totals(size_t matched, size_t unknown) {
  if (matched == 0) {
    return fmt::format("{} message{}, none matched to contacts.", unknown, text::plural(unknown));
  }
  return fmt::format("{} contact{}{}. /browse to view details.", matched, text::plural(matched),
                     unknown > 0 ? fmt::format(", {} unknown", unknown) : "");
}

Result<void> list_partners(ChatSession& session, const std::vector<RecentHandle>& handles) {
  const std::vector<ContactHandles> contacts = TRY(session.db.list_contact_handles());
  const Directory directory(contacts);
  const Timestamp now = Timestamp::now();
  ui::Page page;
  size_t unknown = 0;
  std::unordered_set<Uuid> listed;
  // Cleared only after the contacts were loaded, so a failed query leaves the earlier results in
  // place.
  session.last_results.clear();
  for (const RecentHandle& recent : handles) {
    const Person* person = directory.find(recent.handle);
    add_row(page, recent, person, now);
    if (person == nullptr) {
      ++unknown;
    } else if (listed.insert(person->id).second) {
      session.last_results.push_back(*person);
    }
  }
  return ui::print(page.add("\n{}\n\n", format_totals(handles.size() - unknown, unknown)));
}

}  // namespace

Result<void> show_recent(ChatSession& session, uint32_t days) {
  // A read error is printed and not returned, which keeps the chat open. On an error or an empty
  // list, last_results stays as it was.
  const auto handles = messages::macos::get_recent_message_handles(days);
  if (!handles) {
    return ui::print(
        "\nError reading Messages database: {}\n"
        "(Make sure you've granted Full Disk Access to Terminal)\n\n",
        handles.error().message);
  }
  if (handles->empty()) {
    return ui::print("\nNo messages found in the last {} day{}.\n\n", days, text::plural(days));
  }
  TRY(ui::print("\nRecent contacts (last {} day{}):\n\n", days, text::plural(days)));
  return list_partners(session, *handles);
}

}  // namespace kinfolio::cli::chat
