/*
 * Writes address book contacts as persons with their emails, phones, addresses, birthday and
 * organization. ContactWriter::create loads two maps, from external identifier to person and from
 * name to organization, and write uses the first to decide between creating and updating. Both
 * paths share the code for names and contact details, while birthday and organization are written
 * only on creation. The maps grow along with the inserts, so later contacts in the same run see
 * what earlier ones added.
 */
#include "cli/sync/contact_writer.h"

#include "base/json.h"
#include "base/text.h"
#include "cli/sync/deletion.h"

namespace kinfolio::cli::sync::macos {
namespace {

using platform::Contact;
using text::non_empty;

using Label = std::optional<std::string>;

/// The type that goes with the first of the words that the label contains.
template <class Type>
Type type_by_words(std::string_view label,
                   std::initializer_list<std::pair<std::string_view, Type>> words) {
  // The label is lowered but the words are not, so callers must pass them in lower case.
  const std::string lowered = text::to_lower(label);
  for (const auto& [word, type] : words) {
    if (text::contains(lowered, word)) return type;
  }
  return Type::Other;
}

// A missing label and an unknown one differ: no label gives Personal, while a label such as
// "school" matches no word and gives Other.
EmailType email_type(const Label& label) {
  using enum EmailType;
  if (!label) return Personal;
  return type_by_words<EmailType>(*label, {{"work", Work}, {"home", Personal}});
}

PhoneType phone_type(const Label& label) {
  using enum PhoneType;
  if (!label) return Mobile;
  // The order decides when several words match: "Home Fax" contains both "home" and "fax" and
  // becomes Home, because "home" is tried first.
  return type_by_words<PhoneType>(
      *label,
      {{"mobile", Mobile}, {"iphone", Mobile}, {"home", Home}, {"work", Work}, {"fax", Fax}});
}

AddressType address_type(const Label& label) {
  using enum AddressType;
  if (!label) return Home;
  return type_by_words<AddressType>(*label, {{"work", Work}, {"home", Home}});
}

// Every name part is assigned, so on an update a part that is now empty in the address book
// replaces the stored one. The names derived from the parts are computed last, once all of them
// are in place.
void take_names(Person& person, const Contact& contact) {
  person.name_given = non_empty(contact.given_name);
  person.name_family = non_empty(contact.family_name);
  person.name_middle = non_empty(contact.middle_name);
  person.name_prefix = non_empty(contact.name_prefix);
  person.name_suffix = non_empty(contact.name_suffix);
  person.name_nickname = non_empty(contact.nickname);
  person.compute_names();
}

Result<void> import_emails(Database& db, const Contact& contact, Uuid person_id) {
  // The loop must bind by reference: the primary entry is recognised by comparing its address with
  // that of the list's first element, and a copy would never match. The loops for phones and
  // addresses rely on the same comparison.
  for (const platform::LabeledText& email : contact.emails) {
    if (email.value.empty()) continue;
    TRY(db.insert_email({.id = Uuid::random(),
                         .person_id = person_id,
                         .email_address = email.value,
                         .email_type = email_type(email.label),
                         .is_primary = &email == &contact.emails.front()}));
  }
  return {};
}

Result<void> import_phones(Database& db, const Contact& contact, Uuid person_id) {
  for (const platform::LabeledText& phone : contact.phones) {
    if (phone.value.empty()) continue;
    TRY(db.insert_phone({.id = Uuid::random(),
                         .person_id = person_id,
                         .phone_number = phone.value,
                         .phone_type = phone_type(phone.label),
                         .is_primary = &phone == &contact.phones.front()}));
  }
  return {};
}

Result<void> import_addresses(Database& db, const Contact& contact, Uuid person_id) {
  for (const platform::PostalAddress& address : contact.postal_addresses) {
    // A postal code or country alone isn't enough to make an address.
    if (address.street.empty() && address.city.empty() && address.state.empty()) continue;
    TRY(db.insert_address({.id = Uuid::random(),
                           .person_id = person_id,
                           .street = non_empty(address.street),
                           .city = non_empty(address.city),
                           .state = non_empty(address.state),
                           .postal_code = non_empty(address.postal_code),
                           .country = non_empty(address.country),
                           .address_type = address_type(address.label),
                           .is_primary = &address == &contact.postal_addresses.front()}));
  }
  return {};
}

Result<void> import_details(Database& db, const Contact& contact, Uuid person_id) {
  TRY(import_emails(db, contact, person_id));
  TRY(import_phones(db, contact, person_id));
  return import_addresses(db, contact, person_id);
}

Result<void> import_birthday(Database& db, const Contact& contact, Uuid person_id) {
  const platform::Birthday birthday = contact.birthday.value_or(platform::Birthday{});
  // A birthday needs both month and day; without either, no date is stored.
  if (birthday.month <= 0 || birthday.day <= 0) return {};
  const bool year_known = birthday.year > 0;
  // The date keeps its full form even without a year: 9 May of an unknown year becomes
  // "0000-05-09", and year_known tells readers to ignore the zeros.
  return db.insert_special_date(
      {.id = Uuid::random(),
       .person_id = person_id,
       .date = fmt::format("{:04}-{:02}-{:02}", year_known ? birthday.year : 0, birthday.month,
                           birthday.day),
       .date_type = DateType::Birthday,
       .year_known = year_known});
}

}  // namespace

Result<ContactWriter> ContactWriter::create(Database& db) {
  ContactWriter writer(db);
  writer.persons_ = TRY(db.map_external_ids(kAppleSource));
  writer.organizations_ = TRY(db.map_organization_names());
  return writer;
}

Result<void> ContactWriter::write(const Contact& contact) {
  // The identifier, not the name, links a contact to its person, so a renamed contact still
  // updates the same one.
  const auto linked = persons_.find(contact.identifier);
  if (linked == persons_.end()) return create_person(contact);
  // Another process may have deleted the person since the identifiers were read.
  std::optional<Person> person = TRY(db_.get_person_by_id(linked->second));
  return person ? update_person(std::move(*person), contact) : create_person(contact);
}

Result<void> ContactWriter::create_person(const Contact& contact) {
  Person person = Person::create();
  take_names(person, contact);
  // The identifier is stored under the source's name, the same key by which create asks for the
  // links; this is how the next run finds the person.
  person.external_ids = json::write(json::Object().add(kAppleSource, contact.identifier));
  TRY(db_.insert_person(person));
  TRY(import_details(db_, contact, person.id));
  TRY(import_birthday(db_, contact, person.id));
  TRY(import_organization(contact, person.id));
  // Recorded only after all inserts have succeeded. It also replaces an outdated link to a deleted
  // person, and a second contact with the same identifier in this run becomes an update.
  persons_[contact.identifier] = person.id;
  ++counts_.created;
  return {};
}

Result<void> ContactWriter::update_person(Person person, const Contact& contact) {
  take_names(person, contact);
  TRY(db_.update_person(person));
  // Details are replaced, not merged: the old rows go and the contact's present ones are inserted
  // with new ids. Leaving out a deletion would double those entries on each run.
  TRY(db_.delete_emails_for_person(person.id));
  TRY(db_.delete_phones_for_person(person.id));
  TRY(db_.delete_addresses_for_person(person.id));
  TRY(import_details(db_, contact, person.id));
  ++counts_.updated;
  return {};
}

Result<void> ContactWriter::import_organization(const Contact& contact, Uuid person_id) {
  const std::string& name = contact.organization_name;
  if (name.empty()) return {};
  // For a known name this finds the existing entry; for a new one it adds an entry whose id is
  // still to be filled in. Two contacts with the same organization thus share one row, and names
  // must match exactly.
  const auto [organization, is_new] = organizations_.try_emplace(name);
  if (is_new) {
    organization->second = Uuid::random();
    // The map already holds the new id at this point, so if the insert fails it names an
    // organization that isn't stored. That is one reason to stop using the writer after an error.
    TRY(db_.insert_organization({.id = organization->second, .name = name}));
  }
  PersonOrganization link = PersonOrganization::create(person_id, organization->second);
  link.title = non_empty(contact.job_title);
  link.is_primary = true;
  return db_.insert_person_organization(link);
}

}  // namespace kinfolio::cli::sync::macos
