/*
 * Turns one import row into an organization and, when that is to be kept, into the records stored
 * for it. `to_organization` writes nothing, so the importer can look for duplicates before it
 * calls `store_company`. That adds a business contact linked to the organization, and gives the
 * contact the row's phone number, e-mail address and postal address.
 */
#include "cli/contacts/import/company.h"

#include "base/text.h"

namespace kinfolio::cli::import {
namespace {

Person representative_of(const Organization& organization) {
  Person person = Person::create();
  // The names are set directly because there are no name parts to derive them from. "Acme Ltd" is
  // displayed and sorted as such, and searched as "acme ltd".
  person.display_name = organization.name;
  person.sort_name = organization.name;
  person.search_name = text::to_lower(organization.name);
  person.person_type = PersonType::Business;
  return person;
}

Result<void> store_details(Database& db, Uuid person_id, const ImportRow& row) {
  if (row.phone) {
    Phone phone = Phone::create(person_id, *row.phone);
    phone.phone_type = PhoneType::Work;
    phone.is_primary = true;
    TRY(db.insert_phone(phone));
  }
  if (row.email) {
    TRY(db.insert_email({.id = Uuid::random(),
                         .person_id = person_id,
                         .email_address = *row.email,
                         .email_type = EmailType::Work,
                         .is_primary = true}));
  }
  // One of the four parts is enough for an address: a row with just a city stores one whose other
  // parts are absent.
  if (!row.street && !row.city && !row.state && !row.zip_code) return {};
  return db.insert_address({.id = Uuid::random(),
                            .person_id = person_id,
                            .street = row.street,
                            .city = row.city,
                            .state = row.state,
                            .postal_code = row.zip_code,
                            .address_type = AddressType::Work,
                            .is_primary = true});
}

}  // namespace

Result<Organization> to_organization(const ImportRow& row) {
  if (!row.company_name) return fail("company_name is required and cannot be empty");
  return Organization{.id = Uuid::random(),
                      .name = std::string(text::trim(*row.company_name)),
                      .org_type = "business",
                      .industry = row.industry,
                      .website = row.website,
                      .city = row.city,
                      .state = row.state};
}

Result<void> store_company(Database& db, const Organization& organization, const ImportRow& row) {
  const Person person = representative_of(organization);
  PersonOrganization link = PersonOrganization::create(person.id, organization.id);
  link.relationship_type = "representative";
  link.is_primary = true;

  // The link refers to both other records by id, so it is inserted after them. A failure stops the
  // sequence, and undoing what was already inserted is left to the caller.
  TRY(db.insert_organization(organization));
  TRY(db.insert_person(person));
  TRY(db.insert_person_organization(link));
  return store_details(db, person.id, row);
}

}  // namespace kinfolio::cli::import
