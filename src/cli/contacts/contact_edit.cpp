/*
 * Turns a contact as it was shown and an edited copy of it into the database writes that lead from
 * one to the other. `save_edit` runs them in one transaction: first the person, merged into a
 * freshly read record, then the first organization link, then e-mail addresses, phone numbers and
 * addresses. The lists are compared by index, so the edited ones must keep the length and order of
 * the shown ones. The helpers do not commit, and a failure in one of them returns before the
 * commit.
 */
#include "cli/contacts/contact_edit.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace kinfolio::cli::list {
namespace {

// Works on its own copy, so that the caller's record keeps its names while `compute_names` is
// tried out.
bool parts_give_display_name(Person person) {
  person.compute_names();
  return !person.display_name.value_or("").empty();
}

/// An imported business has a name but no name parts. It keeps that name until parts replace it.
void derive_names(Person& person, const Person& stored) {
  person.compute_names();
  const std::string own_name = stored.display_name.value_or("");
  // The computed names stand in three cases: nothing was stored to keep, the stored parts already
  // gave a name, or the merged parts now give one.
  if (own_name.empty() || parts_give_display_name(stored) || parts_give_display_name(person))
    return;
  // The old name stays searchable beside whatever was computed: "Acme Ltd" and a computed "bob"
  // give "acme ltd bob". With nothing computed, the blank at the end is trimmed below.
  const std::string searchable = text::to_lower(own_name) + " " + person.search_name.value_or("");
  person.display_name = own_name;
  person.sort_name = stored.sort_name;
  person.search_name = text::trim(searchable);
}

/// Applies only what was edited, so that what another program changed meanwhile is not undone.
Person merge_person(const Person& stored, const Person& before, const Person& edited) {
  // Starts from the record as it is now. If the form was opened with the nickname "Al" and left it
  // so, a stored "Ali" stays; if the user typed "Bert", that replaces "Ali".
  Person merged = stored;
  const auto take = [&](auto member) {
    if (edited.*member != before.*member) merged.*member = edited.*member;
  };
  for (const TextField<Person>& field : kNameFields) take(field.member);
  take(&Person::name_order);
  // This has to stand between the name fields and the rest: here a difference means that a name
  // part or the name order changed. An edit of the notes alone thus leaves the derived names as
  // they are.
  if (merged != stored) derive_names(merged, stored);
  take(&Person::person_type);
  take(&Person::notes);
  take(&Person::ai_contact_allowed);
  return merged;
}

/// A company that the person is linked to already is that one, whoever else bears its name.
Result<Uuid> find_company(Database& db, const ContactDetail& before, const std::string& name) {
  // The comparison is exact, so a name that differs just in case goes on to the lookup by name.
  for (const Affiliation& affiliation : before.organizations) {
    if (affiliation.organization.name == name) return affiliation.organization.id;
  }
  return TRY(db.get_or_create_organization(name)).id;
}

// For a person who was shown without any link, so the new one becomes primary without displacing
// another.
Result<void> add_employment(Database& db, Uuid person_id, Uuid company, const Employment& edited) {
  PersonOrganization link = PersonOrganization::create(person_id, company);
  link.title = edited.title;
  link.department = edited.department;
  link.is_primary = true;
  return db.insert_person_organization(link);
}

/// Changes the link that was shown. If another link leads to `company`, that takes its place.
Result<void> change_employment(Database& db, const std::vector<Affiliation>& affiliations,
                               Uuid company, const Employment& edited) {
  // The caller must have ruled out an empty list, as `front()` would be undefined on it.
  const PersonOrganization& shown = affiliations.front().link;
  const auto existing =
      std::find_if(affiliations.begin(), affiliations.end(),
                   [&](const Affiliation& other) { return other.organization.id == company; });
  // With links to A (shown) and B, changing the company from A to B goes on with B's link, which
  // gets the title and department from the form. Changing it to an unlinked C points A's link at C
  // instead.
  PersonOrganization link = existing == affiliations.end() ? shown : existing->link;
  link.organization_id = company;
  link.title = edited.title;
  link.department = edited.department;
  // The shown link may be deleted next, so its primary mark has to move to the one that stays.
  link.is_primary = link.is_primary || shown.is_primary;
  if (link.id != shown.id) TRY(db.delete_person_organization(shown.id));
  return db.update_person_organization(link);
}

// An absent company removes just the first link, the one the form showed; further links stay.
Result<void> save_employment(Database& db, const ContactDetail& before, const Employment& edited) {
  const std::vector<Affiliation>& affiliations = before.organizations;
  if (!edited.company) {
    if (affiliations.empty()) return {};
    return db.delete_person_organization(affiliations.front().link.id);
  }
  const Uuid company = TRY(find_company(db, before, *edited.company));
  if (affiliations.empty()) return add_employment(db, before.person.id, company, edited);
  return change_employment(db, affiliations, company, edited);
}

/// When the primary record is emptied, the next one that stays becomes primary.
template <class Record>
std::vector<Record> pass_primary_on(std::vector<Record> records, std::string Record::*value) {
  bool is_vacant = false;
  for (Record& record : records) {
    if ((record.*value).empty()) {
      // `exchange` comes first so that the mark is cleared even when a vacancy is already pending.
      // The vacancy then lasts over further emptied records: if the primary first and the second
      // are both emptied, the third becomes primary.
      is_vacant = std::exchange(record.is_primary, false) || is_vacant;
    } else if (std::exchange(is_vacant, false)) {
      record.is_primary = true;
    }
  }
  return records;
}

Result<void> save_details(Database& db, const ContactDetail& before, const ContactEdit& edit) {
  // What is compared below is this adjusted list, so an address that was not edited but has become
  // primary is written too.
  const std::vector<Email> emails = pass_primary_on(edit.emails, &Email::email_address);
  for (size_t i = 0; i < emails.size(); ++i) {
    const Email& email = emails[i];
    if (email == before.emails[i]) continue;
    TRY(email.email_address.empty() ? db.delete_email(email.id) : db.update_email(email));
  }
  const std::vector<Phone> phones = pass_primary_on(edit.phones, &Phone::phone_number);
  for (size_t i = 0; i < phones.size(); ++i) {
    const Phone& phone = phones[i];
    if (phone == before.phones[i]) continue;
    TRY(phone.phone_number.empty() ? db.delete_phone(phone.id) : db.update_phone(phone));
  }
  // An address is updated even when all of its fields were emptied; it is not deleted as the other
  // two kinds are.
  for (size_t i = 0; i < edit.addresses.size(); ++i) {
    if (edit.addresses[i] != before.addresses[i]) TRY(db.update_address(edit.addresses[i]));
  }
  return {};
}

}  // namespace

// `save_edit` calls this again on the same detail to get its baseline, so an untouched form
// compares equal. Without an organization, all three employment fields are absent.
ContactEdit ContactEdit::of(const ContactDetail& detail) {
  Employment employment;
  if (!detail.organizations.empty()) {
    const Affiliation& first = detail.organizations.front();
    employment = {first.organization.name, first.link.title, first.link.department};
  }
  return {detail.person, employment, detail.emails, detail.phones, detail.addresses};
}

Result<bool> save_edit(Database& db, const ContactDetail& before, const ContactEdit& edit) {
  const ContactEdit unedited = ContactEdit::of(before);
  if (edit == unedited) return false;

  db::Transaction transaction = TRY(db.begin());
  // Read inside the transaction, so that the merge starts from the current record and a person
  // deleted meanwhile is noticed before anything is written.
  const std::optional<Person> stored = TRY(db.get_person_by_id(before.person.id));
  if (!stored) return fail("The contact no longer exists; nothing was saved.");
  if (edit.person != before.person) {
    TRY(db.update_person(merge_person(*stored, before.person, edit.person)));
  }
  if (edit.employment != unedited.employment) TRY(save_employment(db, before, edit.employment));
  TRY(save_details(db, before, edit));
  TRY(transaction.commit());
  return true;
}

}  // namespace kinfolio::cli::list
