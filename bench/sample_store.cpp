/*
 * Makes the contacts that fill the benchmark stores. Every field follows from the contact's number
 * alone, so other code can work out a stored contact's phone number or family name again without
 * keeping the data in memory. `fill_store` writes a range of numbers in one transaction through
 * the database it is given, while `reset_store` works on the file at the default path.
 */
#include <array>

#include "harness.h"

namespace kinfolio::bench {
namespace {

using test::must;

// The 13 given names, 7 places and 5 trades have no common factors, so a combination of the three
// returns only after 455 contacts.
constexpr std::array kGivenNames = {"Ann",  "Bruno", "Chloé", "David", "Elena", "Farid", "Grace",
                                    "Hiro", "Ines",  "James", "Kofi",  "Laura", "Mateo"};
// Each syllable starts with a different letter, so no two sequences of them spell the same name.
// Keep this when changing the list, and keep the first letters in lower-case ASCII for the capital
// in `family_name`.
constexpr std::array kSyllables = {"ba",  "cor", "del", "fen", "gra", "hol", "kin", "lu",
                                   "mar", "nor", "pe",  "ros", "sta", "tor", "vi",  "wen"};
constexpr std::array kTrades = {"Bakery", "Consulting", "Logistics", "Motors", "Partners"};

struct Place {
  const char* city;
  const char* state;
};
constexpr std::array<Place, 7> kPlaces = {{{"Austin", "TX"},
                                           {"Boston", "MA"},
                                           {"Chicago", "IL"},
                                           {"Denver", "CO"},
                                           {"Houston", "TX"},
                                           {"Portland", "OR"},
                                           {"Seattle", "WA"}}};

/// A name of its own for each of a million numbers, in no alphabetical order.
std::string family_name(size_t number) {
  // Five syllables out of 16 give 1,048,576 names, after which they repeat.
  constexpr int kSyllablesPerName = 5;
  std::string name;
  // Writes the number in base 16, lowest digit first. 17 has the digits 1, 1, 0, 0, 0 and becomes
  // "Corcorbababa", while 18 starts with "Del", so neighbours lie far apart in a sorted list.
  for (int i = 0; i < kSyllablesPerName; ++i, number /= kSyllables.size()) {
    name += kSyllables[number % kSyllables.size()];
  }
  name.front() = static_cast<char>(name.front() - 'a' + 'A');
  return name;
}

// The person goes in before the rows that carry its id, and the organization before the link that
// joins the two.
void store_contact(Database& db, const SampleContact& sample) {
  Person person = Person::create();
  person.name_given = sample.given;
  person.name_family = sample.family;
  person.compute_names();
  must(db.insert_person(person));
  must(db.insert_email(
      {.id = Uuid::random(), .person_id = person.id, .email_address = sample.email}));
  must(db.insert_phone(Phone::create(person.id, sample.phone)));
  must(db.insert_address({.id = Uuid::random(),
                          .person_id = person.id,
                          .street = sample.street,
                          .city = sample.city,
                          .state = sample.state,
                          .postal_code = sample.postal_code}));
  const Organization organization{.id = Uuid::random(), .name = sample.organization};
  must(db.insert_organization(organization));
  PersonOrganization link = PersonOrganization::create(person.id, organization.id);
  link.title = "Manager";
  link.is_primary = true;
  must(db.insert_person_organization(link));
}

}  // namespace

std::filesystem::path store_file() { return must(Database::default_path()); }

void reset_store() {
  // A file that does not exist is no error here, so this also works before the first store is
  // made.
  std::filesystem::remove(store_file());
  must(Database::open());
}

SampleContact sample_contact(size_t number) {
  const std::string family = family_name(number);
  const Place& place = kPlaces[number % kPlaces.size()];
  // Number 20 gives Hiro Gracorbababa of 21 Main St, Seattle, with the phone number +14150000020
  // and the organization "Gracorbababa Bakery".
  return {.given = kGivenNames[number % kGivenNames.size()],
          .family = family,
          .email = fmt::format("contact{}@example.org", number),
          .phone = fmt::format("+1415{:07}", number),
          .street = fmt::format("{} Main St", number + 1),
          .city = place.city,
          .state = place.state,
          .postal_code = fmt::format("{:05}", number % 100'000),
          .organization = fmt::format("{} {}", family, kTrades[number % kTrades.size()])};
}

void fill_store(Database& db, size_t count) {
  // One transaction for all, since a commit for each contact would make large stores slow to fill.
  db::Transaction transaction = must(db.begin());
  for (size_t number = 0; number < count; ++number) store_contact(db, sample_contact(number));
  must(transaction.commit());
}

}  // namespace kinfolio::bench
