/*
 * Deletes one person after a question, first from the macOS address book and then from the store,
 * and can offer to undo it for a few seconds. `delete_with_undo` builds on `confirm_and_delete`,
 * whose snapshot is what it later restores.
 */
#include "cli/contacts/deletion.h"

#include <chrono>

#include "cli/sync/deletion.h"
#include "cli/ui/pickers.h"
#include "cli/ui/prompts.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::deletion {
namespace {

constexpr std::chrono::seconds kUndoWindow{5};

/// The address book's refusal is only a warning: it must not keep the person in our own store.
Result<void> delete_from_address_book(const Person& person, AddressBookReport report) {
  // A person without an address book id has nothing to delete there, which counts as success.
  const std::optional<std::string> apple_id = sync::macos::get_apple_id(person);
  if (!apple_id) return {};
  const Result<void> deleted = sync::macos::delete_from_macos_contacts(*apple_id);
  if (!deleted) {
    ui::eprint("Warning: Could not delete from macOS Contacts: {}\n", deleted.error().message);
  } else if (report == AddressBookReport::Announced) {
    TRY(ui::print("Deleted from macOS Contacts\n"));
  }
  return {};
}

}  // namespace

Result<std::optional<PersonSnapshot>> confirm_and_delete(Database& db, const Person& person,
                                                         AddressBookReport report) {
  TRY(ui::print("\n"));
  const std::string question = fmt::format("Delete \"{}\"?", ui::stored_name(person));
  // A refusal ends here, before either place is touched.
  if (!TRY(ui::confirm(question))) return std::nullopt;
  TRY(delete_from_address_book(person, report));
  return db.take_person(person.id);
}

Result<void> delete_with_undo(Database& db, const Person& person, AddressBookReport report) {
  const std::optional<PersonSnapshot> snapshot = TRY(confirm_and_delete(db, person, report));
  // Also reached when the person was already gone, so no undo is offered without something to
  // restore.
  if (!snapshot) return {};
  // `person` is the caller's record, so its name can still be shown after the deletion.
  const std::string message = fmt::format("Deleted \"{}\"", ui::stored_name(person));
  if (!TRY(ui::prompt_undo(message, kUndoWindow))) return {};
  TRY(db.restore_person(*snapshot));
  return ui::print("Restored.\n");
}

}  // namespace kinfolio::cli::deletion
