/*
 * Lists persons with all their phone numbers and e-mail addresses, using one read per table
 * however many persons there are. The persons are read first and fix the order; every later row
 * then finds its owner through a map from identifier to position.
 */
#include "db/database.h"

namespace kinfolio {
namespace {

struct Handle {
  Uuid person_id;
  std::string text;
};

Handle row_to_handle(db::Row& row) { return {.person_id = row.uuid(0), .text = row.text(1)}; }

}  // namespace

Result<std::vector<ContactHandles>> Database::list_contact_handles() {
  std::vector<Person> persons = TRY(list_persons(kNoLimit, 0));
  std::vector<ContactHandles> contacts;
  std::unordered_map<Uuid, size_t> positions;
  contacts.reserve(persons.size());
  for (Person& person : persons) {
    // The size before the push is the index that the new element gets. The identifier must be read
    // before the person is moved away.
    positions.emplace(person.id, contacts.size());
    contacts.push_back({.person = std::move(person)});
  }

  const auto distribute = [&](std::string_view sql, auto list) -> Result<void> {
    std::vector<Handle> handles = TRY(connection_.query(sql).all_readable(row_to_handle));
    for (Handle& handle : handles) {
      const auto owner = positions.find(handle.person_id);
      // Both tables are read whole, so details of inactive persons, who are not in the list, end
      // here.
      if (owner == positions.end()) continue;
      (contacts[owner->second].*list).push_back(std::move(handle.text));
    }
    return {};
  };
  TRY(distribute("SELECT person_id, phone_number FROM phones", &ContactHandles::phones));
  TRY(distribute("SELECT person_id, email_address FROM emails", &ContactHandles::emails));
  return contacts;
}

}  // namespace kinfolio
