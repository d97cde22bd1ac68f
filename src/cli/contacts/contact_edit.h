#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

namespace kinfolio::cli::list {

/// An optional text of a record, and what the edit form calls it.
template <class Record>
struct TextField {
  std::string_view label;
  std::optional<std::string> Record::*member;
};

inline constexpr std::array<TextField<Person>, 7> kNameFields{{
    {"first", &Person::name_given},
    {"last", &Person::name_family},
    {"middle", &Person::name_middle},
    {"nickname", &Person::name_nickname},
    {"prefix", &Person::name_prefix},
    {"suffix", &Person::name_suffix},
    {"preferred name", &Person::preferred_name},
}};

/// The part of a person's first organization link that can be edited.
struct Employment {
  std::optional<std::string> company;
  std::optional<std::string> title;
  std::optional<std::string> department;

  bool operator==(const Employment&) const = default;
};

/// What a contact is to become. The lists keep the order and the length of the detail's; an e-mail
/// address or phone number that has been emptied is to be removed.
struct ContactEdit {
  Person person;
  Employment employment;
  std::vector<Email> emails;
  std::vector<Phone> phones;
  std::vector<Address> addresses;

  /// An edit that changes nothing yet.
  static ContactEdit of(const ContactDetail& detail);

  bool operator==(const ContactEdit&) const = default;
};

/// Stores where `edit` differs from `before`, all of it or none, and tells whether it differs.
Result<bool> save_edit(Database& db, const ContactDetail& before, const ContactEdit& edit);

}  // namespace kinfolio::cli::list
