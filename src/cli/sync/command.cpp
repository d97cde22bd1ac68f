/*
 * Copies contacts from the macOS address book into the database. run_sync picks the source by
 * name, and run_sync_mac then obtains access, fetches all contacts, previews or imports them, and
 * finally offers the photos. An import sends each usable contact through one ContactWriter and
 * groups the writes in a batch that is committed as it falls due and once more at the end. The
 * preview applies the same skipping rule but writes nothing.
 */
#include "cli/sync/command.h"

#include "base/text.h"
#include "cli/sync/contact_writer.h"
#include "cli/sync/deletion.h"
#include "cli/sync/photos.h"
#include "cli/ui/output.h"
#include "db/batch.h"
#include "platform/address_book.h"

namespace kinfolio::cli::sync {
namespace macos {
namespace {

using platform::AddressBook;
using platform::Authorization;
using platform::Contact;

constexpr size_t kProgressStep = 100;
constexpr size_t kProgressWidth = 34;

Result<void> request_access(AddressBook& book) {
  TRY(ui::print("Requesting access to Contacts...\n"));
  const std::optional<platform::AccessAnswer> answer = book.request_access();
  // No answer at all means that the request itself failed, which is told apart from a refusal by
  // the user or the system.
  if (!answer) return fail("Authorization request failed");
  if (answer->granted) return {};
  if (answer->reason) return fail("Authorization denied: {}", *answer->reason);
  return fail("Authorization denied");
}

// Only an undetermined status leads to a request. After a refusal the user is sent to System
// Settings, as macOS doesn't show its question again.
Result<void> ensure_access(AddressBook& book) {
  switch (book.authorization()) {
    case Authorization::Authorized: return {};
    case Authorization::NotDetermined: return request_access(book);
    case Authorization::Restricted:
    case Authorization::Denied:
      return fail(
          "Access to Contacts denied.\n\n"
          "To grant access:\n"
          "1. Open System Settings > Privacy & Security > Contacts\n"
          "2. Enable access for Terminal (or your terminal app)\n"
          "3. Run this command again");
    case Authorization::Unknown: break;
  }
  return fail("Unknown authorization status");
}

Result<std::vector<Contact>> fetch_contacts() {
  const std::unique_ptr<AddressBook> book = TRY(platform::open_address_book());
  TRY(ensure_access(*book));
  Result<std::vector<Contact>> contacts = book->fetch_all();
  if (!contacts) return fail("Failed to fetch contacts: {}", contacts.error().message);
  return contacts;
}

// Both names are joined by a space, a single one stands alone, and the organization serves only
// when both are empty: "Ann" and "" give "Ann", not "Ann ".
std::string shown_name(const Contact& contact) {
  if (contact.given_name.empty() && contact.family_name.empty()) return contact.organization_name;
  if (contact.given_name.empty()) return contact.family_name;
  if (contact.family_name.empty()) return contact.given_name;
  return contact.given_name + " " + contact.family_name;
}

// Without an identifier a later run couldn't find the person again, and without a name there would
// be nothing to show. Preview and import must share this test, or the preview would list other
// contacts than the import writes.
bool is_skipped(const Contact& contact) {
  return contact.identifier.empty() || shown_name(contact).empty();
}

Result<void> preview_contacts(Database& db, const std::vector<Contact>& contacts) {
  TRY(ui::print("\n[DRY RUN] Would import the following contacts:\n\n"));
  // These are the links that the writer also looks up, so a known identifier is announced as an
  // update.
  const IdsByText linked = TRY(db.map_external_ids(kAppleSource));
  ui::Page page;
  for (const Contact& contact : contacts) {
    if (is_skipped(contact)) continue;
    page.add("  [{}] {}\n", linked.contains(contact.identifier) ? "UPDATE" : "CREATE",
             shown_name(contact));
  }
  return ui::print(page.add("\nDry run complete.\n"));
}

Result<WriteCounts> write_contacts(Database& db, db::Batch& batch,
                                   const std::vector<Contact>& contacts) {
  ContactWriter writer = TRY(ContactWriter::create(db));
  size_t position = 0;
  for (const Contact& contact : contacts) {
    // Skipped contacts count too, so that the position matches the total shown beside it.
    ++position;
    if (is_skipped(contact)) continue;
    // All writes for one contact go to the batch as one step, and a commit comes between contacts,
    // never in the middle of one.
    TRY(batch.write([&] { return writer.write(contact); }));
    if (batch.is_due()) TRY(batch.commit());
    if (position % kProgressStep == 0) {
      ui::eprint("\rProcessing... {}/{}", position, contacts.size());
    }
  }
  return writer.counts();
}

Result<void> import_contacts(Database& db, const std::vector<Contact>& contacts) {
  db::Batch batch(db);
  // The result is kept instead of being returned at once, because the commit below must run even
  // when a contact failed.
  const Result<WriteCounts> counts = write_contacts(db, batch, contacts);
  // The contacts before a failed one are kept.
  Result<void> committed = batch.commit();
  // Blanks the progress line and returns to its start. Below 100 contacts no progress was ever
  // printed, so there is nothing to blank.
  if (contacts.size() >= kProgressStep) ui::eprint("\r{}\r", std::string(kProgressWidth, ' '));
  // The write error takes precedence over a commit error, as it came first.
  if (!counts) return fail(counts.error());
  if (!committed) return committed;
  // Skipped contacts aren't counted while writing but derived: of 250 contacts with 10 created and
  // 235 updated, 5 were skipped.
  return ui::print("\nSync complete: {} created, {} updated, {} skipped\n", counts->created,
                   counts->updated, contacts.size() - counts->created - counts->updated);
}

Result<void> offer_photos(Database& db, const std::vector<Contact>& contacts, Mode contact_mode) {
  TRY(ui::print("\nSync photos? [y/N/d(ry-run)]: "));
  // If no line can be read, the answer is empty and counts as no, the default marked by the
  // capital N.
  const std::string answer = text::to_lower(text::trim(platform::read_line().value_or("")));
  if (answer == "d" || answer == "dry" || answer == "dry-run") {
    return sync_photos(db, contacts, Mode::DryRun);
  }
  if (answer != "y" && answer != "yes") return {};
  // After a contact preview a yes is refused, so that a dry run never leads to writing; the photo
  // preview remains available.
  if (contact_mode == Mode::DryRun) {
    return ui::print("Cannot sync photos during contact dry-run. Use 'd' to preview photo sync.\n");
  }
  return sync_photos(db, contacts, Mode::Write);
}

}  // namespace

Result<void> run_sync_mac(Database& db, Mode mode) {
  TRY(ui::print("Syncing contacts from macOS Contacts...\n"));
  const std::vector<Contact> contacts = TRY(fetch_contacts());
  if (contacts.empty()) return ui::print("No contacts found in macOS Contacts.\n");
  TRY(ui::print("Found {} contacts\n", contacts.size()));
  // A failed preview or import returns here, so photos are offered only after it has succeeded.
  TRY(mode == Mode::DryRun ? preview_contacts(db, contacts) : import_contacts(db, contacts));
  return offer_photos(db, contacts, mode);
}

}  // namespace macos

Result<void> run_sync(Database& db, std::string_view source, Mode mode) {
  // Only the lowered copy is compared; the error message repeats the source as it was typed.
  const std::string name = text::to_lower(source);
  if (name == "mac" || name == "macos" || name == "apple") return macos::run_sync_mac(db, mode);
  return fail("Unknown sync source: {}. Available: mac", source);
}

}  // namespace kinfolio::cli::sync
