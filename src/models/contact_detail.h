/*
 * Gathers one person and the records that go with them into a single value, with two helpers that
 * reduce phones and e-mails to plain strings.
 */
#pragma once

#include <string>
#include <vector>

#include "models/address.h"
#include "models/email.h"
#include "models/interaction.h"
#include "models/note.h"
#include "models/organization.h"
#include "models/person.h"
#include "models/phone.h"
#include "models/special_date.h"
#include "models/tag.h"

namespace kinfolio {

/// A person with their details, primary ones first, and their ten latest interactions.
struct ContactDetail {
  Person person;
  std::vector<Email> emails;
  std::vector<Phone> phones;
  std::vector<Address> addresses;
  std::vector<Affiliation> organizations;
  std::vector<Tag> tags;
  std::vector<SpecialDate> special_dates;
  std::vector<Note> notes;
  std::vector<Interaction> interactions;

  std::vector<std::string> phone_numbers() const;
  std::vector<std::string> email_addresses() const;

  // Compares member by member and vectors in order, so the same records in another order are
  // unequal.
  bool operator==(const ContactDetail&) const = default;
};

}  // namespace kinfolio
