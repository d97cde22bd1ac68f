/*
 * Gives person queries one column list, one row conversion and one way to sort. Row values are
 * read by position, so the SELECT list and the indexes 0 to 20 have to change together.
 */
#include "db/person_rows.h"

namespace kinfolio::db {

// `rest` becomes part of the SQL itself, so values belong in `?` placeholders that the caller
// binds.
std::string select_persons(std::string_view rest) {
  return fmt::format(
      "SELECT p.id, p.name_given, p.name_family, p.name_middle, p.name_prefix, p.name_suffix, "
      "p.name_nickname, p.preferred_name, p.display_name, p.sort_name, p.search_name, "
      "p.name_order, p.person_type, p.notes, p.is_active, p.created_at, p.updated_at, p.is_dirty, "
      "p.external_ids, p.checkin_date, p.ai_contact_allowed {}",
      rest);
}

Person row_to_person(Row& row) {
  return {.id = row.uuid(0),
          .name_given = row.optional_text(1),
          .name_family = row.optional_text(2),
          .name_middle = row.optional_text(3),
          .name_prefix = row.optional_text(4),
          .name_suffix = row.optional_text(5),
          .name_nickname = row.optional_text(6),
          .preferred_name = row.optional_text(7),
          .display_name = row.optional_text(8),
          .sort_name = row.optional_text(9),
          .search_name = row.optional_text(10),
          .name_order = parse_name_order(row.text_view(11)),
          .person_type = parse_person_type(row.text_view(12)),
          .notes = row.optional_text(13),
          .is_active = row.flag(14),
          .created_at = row.time(15),
          .updated_at = row.time(16),
          .is_dirty = row.flag(17),
          .external_ids = row.optional_text(18),
          .checkin_date = row.optional_time(19),
          .ai_contact_allowed = row.flag(20)};
}

// The value of `field` is the index into the array, so the array must keep the order of
// `SortField`. A value of 1 with `Descending` gives "p.created_at DESC, p.rowid".
std::string person_order(SortField field, SortOrder order) {
  constexpr std::array kColumns = {"sort_name", "created_at", "updated_at"};
  return fmt::format("p.{} {}, p.rowid", kColumns[static_cast<size_t>(field)],
                     order == SortOrder::Descending ? "DESC" : "ASC");
}

}  // namespace kinfolio::db
