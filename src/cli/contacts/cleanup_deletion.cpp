/*
 * Deletes a batch of persons in two phases, first from macOS Contacts and then from the local
 * database. Both go through `with_retries`, which repeats an operation while its error looks
 * temporary. A phase that fails for good becomes a number in the closing report, so trouble with
 * the address book does not hold back the database. Only a failure to write to the terminal ends
 * the work early.
 */
#include "cli/contacts/cleanup_deletion.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "cli/sync/deletion.h"
#include "cli/ui/prompts.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::cleanup {
namespace {

using sync::macos::BatchDeletion;

// Ten attempts have nine pauses between them: 2, 4, 8 and 16 seconds, then five times 30, which
// makes 180 seconds at worst, besides the attempts themselves.
constexpr int kAttempts = 10;
constexpr std::chrono::seconds kFirstPause(2);
constexpr std::chrono::seconds kLongestPause(30);
// Compared with a message in lower case, so new entries must be in lower case as well.
constexpr std::array<std::string_view, 4> kSignsOfPassingTrouble = {
    "locked", "busy", "unable to open database", "disk i/o error"};

/// Names a store in the retry line, whose trailing blanks cover the text that it overwrites.
struct RetryLine {
  std::string_view store;
  size_t blanks;
};
// The first macOS line has 37 characters, and 12 blanks bring it to 49, enough to cover the 43 of
// the "Phase 1/2" heading.
constexpr RetryLine kAddressBookLine{"macOS", 12};
constexpr RetryLine kDatabaseLine{"db", 15};

bool is_retryable_error(const Error& error) {
  const std::string message = text::to_lower(error.message);
  return std::any_of(kSignsOfPassingTrouble.begin(), kSignsOfPassingTrouble.end(),
                     [&](std::string_view sign) { return text::contains(message, sign); });
}

template <class Operation>
auto with_retries(RetryLine line, const Sleep& sleep, Operation operation) {
  std::chrono::seconds pause = kFirstPause;
  for (int attempt = 1;; ++attempt) {
    auto result = operation();
    // Success, the last attempt and an error of another kind all return at once, so no pause
    // follows the final failure.
    if (result || attempt == kAttempts || !is_retryable_error(result.error())) return result;
    // A retry line that cannot be printed must not stop the deletion.
    ignore_failure(ui::print("\r  [{} locked, retry {}/{} in {}s...]{}", line.store, attempt,
                             kAttempts, pause.count(), text::repeat(" ", line.blanks)));
    sleep(pause);
    pause = std::min(pause * 2, kLongestPause);
  }
}

BatchDeletion delete_from_address_book(const std::vector<Person>& persons, const Sleep& sleep) {
  std::vector<std::string> identifiers;
  for (const Person& person : persons) {
    // Persons without an identifier are passed over, and so count neither as removed nor as not
    // found.
    if (const auto identifier = sync::macos::get_apple_id(person))
      identifiers.push_back(*identifier);
  }
  const Result<BatchDeletion> deletion = with_retries(kAddressBookLine, sleep, [&] {
    return sync::macos::delete_from_macos_contacts_batch(identifiers);
  });
  // If the call fails altogether, each identifier counts as not found, which the closing report
  // lists as a failure.
  return deletion.value_or(BatchDeletion{.not_found = identifiers.size()});
}

size_t delete_from_store(Database& db, const std::vector<Person>& persons, const Sleep& sleep) {
  std::vector<Uuid> ids;
  ids.reserve(persons.size());
  for (const Person& person : persons) ids.push_back(person.id);
  const Result<size_t> deleted =
      with_retries(kDatabaseLine, sleep, [&] { return db.delete_persons_batch(ids); });
  if (!deleted) ui::eprint("\nDatabase error: {}\n", deleted.error().message);
  // After an error the count is zero, so `delete_queued` reports the whole batch as failed.
  return deleted.value_or(0);
}

}  // namespace

Result<void> delete_queued(Database& db, const std::vector<Person>& persons, const Sleep& sleep) {
  TRY(ui::draw(ui::Page().add("Phase 1/2: Removing from macOS Contacts... ")));
  const BatchDeletion address_book = delete_from_address_book(persons, sleep);
  TRY(ui::print("{} removed, {} not found\n", address_book.removed, address_book.not_found));

  TRY(ui::print("Phase 2/2: Removing from local database...\n"));
  const size_t deleted = delete_from_store(db, persons, sleep);
  // Relies on `deleted` being at most the number of persons, since an unsigned difference would
  // wrap. The ids from the cleanup queue are distinct.
  const size_t left = persons.size() - deleted;

  TRY(ui::print("\nDeleted: {}\n", deleted));
  if (left > 0) TRY(ui::print("Failed (database): {}\n", left));
  if (address_book.not_found > 0) {
    TRY(ui::print("Failed (macOS Contacts): {}\n", address_book.not_found));
  }
  // The menu wipes the screen next, and a failure that nobody saw would pass for a success.
  if (left > 0 || address_book.not_found > 0) ui::wait_for_continue();
  return {};
}

}  // namespace kinfolio::cli::cleanup
