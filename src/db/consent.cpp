#include "db/database.h"

namespace kinfolio {

Result<std::vector<std::string>> Database::list_addresses_refusing_ai_contact(
    std::string_view like_pattern) {
  // No index finds the persons who refuse, and each request opens the store afresh, so every page
  // read here is read from the file: reading all persons would cost more than the rest of a send.
  // The pattern is tried on the smallest copies of the addresses there are (the index of e-mail
  // addresses, the phone table), and only the persons of the few that pass are looked up. The
  // order is that of a walk over the persons that reads each one's details through the index of
  // person and primary flag: e-mail addresses first, then phone numbers.
  return connection_
      .query(R"(
        SELECT address FROM (
          SELECT 0 AS part, p.rowid AS person, e.is_primary AS is_primary, e.rowid AS detail,
                 e.email_address AS address
          FROM (SELECT rowid AS id FROM emails WHERE email_address LIKE ?1) AS passed
          CROSS JOIN emails e ON e.rowid = passed.id
          CROSS JOIN persons p ON p.id = e.person_id
          WHERE p.ai_contact_allowed != 1 AND p.is_active = 1
          UNION ALL
          SELECT 1, p.rowid, f.is_primary, f.rowid, f.phone_number
          FROM phones f CROSS JOIN persons p ON p.id = f.person_id
          WHERE f.phone_number LIKE ?1 AND p.ai_contact_allowed != 1 AND p.is_active = 1)
        ORDER BY part, person, is_primary, detail)",
             like_pattern)
      .all([](db::Row& row) { return row.text(0); });
}

}  // namespace kinfolio
