/*
 * Asks for a contact's fields one after another and hands the result to `save_edit`. The answers
 * go into a `ContactEdit` copied from the shown detail, so cancelling just drops that copy. The
 * photo is the exception, being stored at once, and is therefore asked about after the last
 * question that can cancel the form.
 */
#include "cli/contacts/edit_form.h"

#include <span>

#include "base/text.h"
#include "cli/contacts/contact_edit.h"
#include "cli/photo/photo_utils.h"
#include "cli/ui/output.h"
#include "cli/ui/prompts.h"

// An `ask` function that gives a flag gives false when the user cancelled the form.
namespace kinfolio::cli::list {
namespace {

constexpr std::array<TextField<Employment>, 3> kEmploymentFields{{
    {"company", &Employment::company},
    {"title", &Employment::title},
    {"department", &Employment::department},
}};

constexpr std::array<TextField<Address>, 5> kAddressFields{{
    {"street", &Address::street},
    {"city", &Address::city},
    {"state", &Address::state},
    {"postal code", &Address::postal_code},
    {"country", &Address::country},
}};

// In the order of the enumerations' values.
constexpr std::array kNameOrderLabels{"Western (Given Family)", "Eastern (Family Given)", "Latin"};
constexpr std::array kPersonTypeLabels{"Personal", "Business", "Prospect", "Connector"};

Result<bool> ask_optional(std::string_view label, std::optional<std::string>& value) {
  const std::optional<std::string> answer = TRY(ui::prompt_field(label, value));
  // An answer equal to the current text leaves the value alone. Otherwise an empty answer to a
  // stored empty text would make it absent, and `save_edit` would take that for a change.
  if (answer && *answer != value.value_or("")) value = text::non_empty(*answer);
  return answer.has_value();
}

// Stops at the first cancelled field. The fields before it have already been changed in `record`,
// so the caller must drop the record on false.
template <class Record, size_t kCount>
Result<bool> ask_fields(const std::array<TextField<Record>, kCount>& fields, Record& record) {
  for (const TextField<Record>& field : fields) {
    if (!TRY(ask_optional(field.label, record.*field.member))) return false;
  }
  return true;
}

/// Absent for Esc, which at a list keeps the current value and does not cancel the form.
Result<std::optional<size_t>> choose(std::string_view label, std::string_view current,
                                     std::vector<std::string> options) {
  TRY(ui::print("{} [{}]: \n", label, current));
  return ui::select("", std::move(options));
}

// The value serves as an index into `labels`, and the chosen index is cast back. The labels thus
// need one entry for each enumerator, counted from zero: choosing "Business" stores the contact
// type with the value 1.
template <class Enum>
Result<void> choose_value(std::string_view label, std::span<const char* const> labels,
                          Enum& value) {
  const std::optional<size_t> chosen =
      TRY(choose(label, labels[static_cast<size_t>(value)], {labels.begin(), labels.end()}));
  if (chosen) value = static_cast<Enum>(*chosen);
  return {};
}

Result<bool> ask_email(Email& email) {
  const std::string label = fmt::format("email {}", name_of(email.email_type));
  const std::optional<std::string> answer = TRY(ui::prompt_field(label, email.email_address));
  if (!answer) return false;
  // An empty answer passes because it marks the address for removal. An unchanged one passes
  // unchecked, so an old address that fails the check can stay. Any other invalid answer is
  // reported and the old address kept, and the form goes on.
  if (answer->empty() || *answer == email.email_address || ui::is_valid_email(*answer)) {
    email.email_address = *answer;
  } else {
    ui::eprint("Invalid email format\n");
  }
  return true;
}

Result<bool> ask_phone(Phone& phone) {
  const std::string label = fmt::format("phone {}", name_of(phone.phone_type));
  const std::optional<std::string> answer = TRY(ui::prompt_field(label, phone.phone_number));
  // Taken as typed, without a check of the format; an emptied number is removed when the edit is
  // saved.
  if (answer) phone.phone_number = *answer;
  return answer.has_value();
}

// Gives false as soon as one question is cancelled, and the caller then saves nothing of the edit.
Result<bool> ask_names_to_notes(ContactEdit& edit) {
  if (!TRY(ask_fields(kNameFields, edit.person))) return false;
  TRY(choose_value("name order", kNameOrderLabels, edit.person.name_order));
  TRY(choose_value("contact type", kPersonTypeLabels, edit.person.person_type));
  if (!TRY(ask_fields(kEmploymentFields, edit.employment))) return false;
  // A title or a department has nowhere to be kept without a company.
  if (!edit.employment.company) edit.employment = {};

  for (Email& email : edit.emails) {
    if (!TRY(ask_email(email))) return false;
  }
  for (Phone& phone : edit.phones) {
    if (!TRY(ask_phone(phone))) return false;
  }
  for (Address& address : edit.addresses) {
    TRY(ui::print("\n--- Address ({}) ---\n", name_of(address.address_type)));
    if (!TRY(ask_fields(kAddressFields, address))) return false;
  }
  return ask_optional("notes", edit.person.notes);
}

/// Tells whether a photo was stored.
Result<bool> pick_photo(Uuid person_id, std::string_view done) {
  const std::optional<std::string> file = photo_utils::choose_photo_file();
  if (!file) return false;
  // A failure is printed and not returned, so the form goes on and the other edits can still be
  // stored.
  if (const Result<void> saved = photo_utils::save_photo(person_id, *file); !saved) {
    ui::eprint("Failed to save photo: {}\n", saved.error().message);
    return false;
  }
  TRY(ui::print("{}\n", done));
  return true;
}

/// Tells whether the photo was added, replaced or cleared.
Result<bool> edit_photo(Uuid person_id) {
  // These are places in the lists below. Place 1 is "Replace photo" or "Add photo"; place 2 exists
  // just in the list for a contact with a photo.
  constexpr size_t kPick = 1;
  constexpr size_t kClear = 2;
  const bool has_photo = photo_utils::photo_exists(person_id);
  const std::optional<size_t> chosen =
      TRY(has_photo ? choose("photo", "has photo", {"Keep current", "Replace photo", "Clear photo"})
                    : choose("photo", "no photo", {"No photo", "Add photo"}));
  // An absent choice equals neither place, so Esc falls through to the next line and changes
  // nothing.
  if (chosen == kPick) return pick_photo(person_id, has_photo ? "Photo updated." : "Photo added.");
  if (chosen != kClear) return false;
  photo_utils::delete_photo(person_id);
  TRY(ui::print("Photo cleared.\n"));
  return true;
}

Result<void> choose_ai_contact(bool& allowed) {
  const std::optional<size_t> chosen =
      TRY(choose("allow AI contact", allowed ? "allowed" : "blocked", {"Allow", "Don't allow"}));
  // "Allow" is the first option, so index 0 means allowed; Esc leaves the setting as it was.
  if (chosen) allowed = *chosen == 0;
  return {};
}

}  // namespace

Result<void> handle_edit_all(Database& db, const ContactDetail& detail) {
  ContactEdit edit = ContactEdit::of(detail);
  if (!TRY(ask_names_to_notes(edit))) return ui::print("Cancelled.\n");
  const bool photo_changed = TRY(edit_photo(detail.person.id));
  TRY(choose_ai_contact(edit.person.ai_contact_allowed));
  // `save_edit` stands first so that it runs even when the photo has changed. The form ends
  // silently if neither changed, and a new photo alone is enough for "Saved."
  if (!TRY(save_edit(db, detail, edit)) && !photo_changed) return {};
  return ui::print("\nSaved.\n");
}

Result<void> handle_notes(Database& db, const ContactDetail& detail) {
  // Everything but the notes stays equal to the detail, so the merge in `save_edit` changes just
  // the notes of the stored person.
  ContactEdit edit = ContactEdit::of(detail);
  if (!TRY(ask_optional("notes", edit.person.notes))) return ui::print("Cancelled.\n");
  if (!TRY(save_edit(db, detail, edit))) return {};
  return ui::print("\nSaved.\n");
}

}  // namespace kinfolio::cli::list
