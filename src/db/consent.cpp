#include "db/database.h"

namespace kinfolio {

Result<std::vector<std::string>> Database::list_addresses_refusing_ai_contact() {
  // Few persons refuse: CROSS JOIN makes SQLite start from them, and look up only their details.
  return connection_
      .query(R"(
        WITH refusing AS MATERIALIZED
          (SELECT id FROM persons NOT INDEXED WHERE ai_contact_allowed != 1 AND is_active = 1)
        SELECT email_address FROM refusing CROSS JOIN emails ON person_id = refusing.id
        UNION ALL
        SELECT phone_number FROM refusing CROSS JOIN phones ON person_id = refusing.id)")
      .all([](db::Row& row) { return row.text(0); });
}

}  // namespace kinfolio
