#include "db/database.h"

namespace kinfolio {
namespace {

/// From rows of a text and an identifier. Of several rows with one text, the first counts.
Result<IdsByText> read_ids_by_text(db::Query query) {
  IdsByText ids;
  TRY(query.each([&](db::Row& row) {
    if (!row.is_null(0)) ids.emplace(row.text(0), row.uuid(1));
  }));
  return ids;
}

}  // namespace

Result<IdsByText> Database::map_external_ids(std::string_view source) {
  return read_ids_by_text(connection_.query(
      "SELECT CASE json_type(external_ids, ?1) WHEN 'text' THEN json_extract(external_ids, ?1) END,"
      " id FROM persons WHERE is_active = 1 AND json_valid(external_ids)",
      fmt::format("$.{}", source)));
}

Result<IdsByText> Database::map_organization_names() {
  return read_ids_by_text(connection_.query("SELECT name, id FROM organizations"));
}

}  // namespace kinfolio
