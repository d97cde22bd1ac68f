/*
 * Finds a person's address book identifier and deletes contacts from the macOS address book.
 * Deleting takes two steps on an opened book: contacts are marked by identifier, then all marked
 * ones are deleted together. The single and the batch deletion share the access check and differ
 * in how they treat a failed mark.
 */
#include "cli/sync/deletion.h"

#include "base/json.h"
#include "platform/address_book.h"

namespace kinfolio::cli::sync::macos {
namespace {

using platform::AddressBook;

/// Deleting never asks for access: it relies on what a synchronisation was granted.
Result<std::unique_ptr<AddressBook>> open_for_deletion() {
  std::unique_ptr<AddressBook> book = TRY(platform::open_address_book());
  if (book->authorization() != platform::Authorization::Authorized) {
    return fail("Not authorized to modify macOS Contacts");
  }
  return book;
}

Result<void> delete_if_present(AddressBook& book, const std::string& identifier) {
  const bool exists = TRY(book.mark_for_deletion(identifier));
  // Nothing was marked, so there is nothing left to delete and the call succeeds.
  if (!exists) return {};
  return book.delete_marked();
}

}  // namespace

std::optional<std::string> get_apple_id(const Person& person) {
  if (!person.external_ids) return std::nullopt;
  const Result<json::Value> ids = json::parse(*person.external_ids);
  const json::Object* sources = ids ? ids->get_if<json::Object>() : nullptr;
  if (sources == nullptr) return std::nullopt;
  // One member that isn't text rejects the whole object: {"apple": "A1", "other": 5} gives no
  // identifier, although "apple" itself is text.
  for (const json::Member& source : sources->members()) {
    if (source.value.get_if<std::string>() == nullptr) return std::nullopt;
  }
  return ids->find_text(kAppleSource);
}

Result<void> delete_from_macos_contacts(const std::string& identifier) {
  const std::unique_ptr<AddressBook> book = TRY(open_for_deletion());
  const Result<void> deleted = delete_if_present(*book, identifier);
  if (!deleted) return fail("Failed to delete contact from macOS: {}", deleted.error().message);
  return {};
}

Result<BatchDeletion> delete_from_macos_contacts_batch(
    const std::vector<std::string>& identifiers) {
  BatchDeletion counts;
  // An empty list gives zero counts without opening the book, so it succeeds even without access.
  if (identifiers.empty()) return counts;
  const std::unique_ptr<AddressBook> book = TRY(open_for_deletion());
  for (const std::string& identifier : identifiers) {
    // A failed mark counts as not found, so one identifier doesn't stop the others.
    ++(book->mark_for_deletion(identifier).value_or(false) ? counts.removed : counts.not_found);
  }
  if (counts.removed == 0) return counts;
  // The counts were taken while marking, so they hold only if this one deletion succeeds; on
  // failure they are dropped for the error.
  const Result<void> deleted = book->delete_marked();
  if (!deleted) return fail("Failed to delete contacts from macOS: {}", deleted.error().message);
  return counts;
}

}  // namespace kinfolio::cli::sync::macos
