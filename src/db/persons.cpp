/*
 * Stores, changes, deletes and looks up persons through the database's connection. The lookups and
 * lists build their SQL with `select_persons`, read rows with `row_to_person` and pass over
 * persons whose `is_active` is 0. Updates and deletes go by id alone and reach inactive persons
 * too. Errors travel back in the `Result`.
 */
#include "base/json.h"
#include "base/text.h"
#include "db/database.h"
#include "db/person_rows.h"

namespace kinfolio {
namespace {

using db::row_to_person;
using db::select_persons;

/// Anything shorter is a short code or an extension, which identifies nobody.
constexpr size_t kMinPhoneDigits = 7;

// Ids that cannot be parsed count as no match, so one unreadable person does not end a search
// through the others. The identifier has to stand under `source`; the same text under another key
// does not count.
bool has_external_id(const Person& person, std::string_view source, std::string_view identifier) {
  const Result<json::Value> ids = json::parse(person.external_ids.value_or(""));
  return ids && ids->find_text(source) == identifier;
}

}  // namespace

// Values are bound by position: the 21 columns, placeholders and arguments must keep the same
// order. Both timestamps are stored as the caller set them.
Result<void> Database::insert_person(const Person& person) {
  return connection_.execute(
      "INSERT INTO persons (id, name_given, name_family, name_middle, name_prefix, name_suffix, "
      "name_nickname, preferred_name, display_name, sort_name, search_name, name_order, "
      "person_type, notes, is_active, created_at, updated_at, is_dirty, external_ids, "
      "checkin_date, ai_contact_allowed) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      person.id, person.name_given, person.name_family, person.name_middle, person.name_prefix,
      person.name_suffix, person.name_nickname, person.preferred_name, person.display_name,
      person.sort_name, person.search_name, person.name_order, person.person_type, person.notes,
      person.is_active, person.created_at, person.updated_at, person.is_dirty, person.external_ids,
      person.checkin_date, person.ai_contact_allowed);
}

// Writes the current time as `updated_at` and ignores the one in `person`, so the caller's copy is
// out of date afterwards. `created_at` is left alone. The id is bound last because its placeholder
// comes last.
Result<void> Database::update_person(const Person& person) {
  return connection_.execute(
      "UPDATE persons SET name_given = ?, name_family = ?, name_middle = ?, name_prefix = ?, "
      "name_suffix = ?, name_nickname = ?, preferred_name = ?, display_name = ?, sort_name = ?, "
      "search_name = ?, name_order = ?, person_type = ?, notes = ?, is_active = ?, updated_at = ?, "
      "is_dirty = ?, external_ids = ?, checkin_date = ?, ai_contact_allowed = ? WHERE id = ?",
      person.name_given, person.name_family, person.name_middle, person.name_prefix,
      person.name_suffix, person.name_nickname, person.preferred_name, person.display_name,
      person.sort_name, person.search_name, person.name_order, person.person_type, person.notes,
      person.is_active, Timestamp::now(), person.is_dirty, person.external_ids, person.checkin_date,
      person.ai_contact_allowed, person.id);
}

Result<bool> Database::delete_person(Uuid id) {
  return TRY(connection_.query("DELETE FROM persons WHERE id = ?", id).run()) > 0;
}

Result<size_t> Database::delete_persons_batch(const std::vector<Uuid>& ids) {
  size_t deleted = 0;
  if (ids.empty()) return deleted;
  db::Transaction transaction = TRY(begin());
  for (const Uuid id : ids) {
    // Ids that match no row are not counted, and neither are repeats: for A, A and an unknown B
    // the result is 1. An error returns before the commit below is reached.
    if (TRY(delete_person(id))) ++deleted;
  }
  TRY(transaction.commit());
  return deleted;
}

Result<std::optional<Person>> Database::get_person_by_id(Uuid id) {
  const std::string sql = select_persons("FROM persons p WHERE p.id = ? AND p.is_active = 1");
  return connection_.query(sql, id).first(row_to_person);
}

// In the next two, CROSS JOIN makes SQLite start from the detail instead of from every person.

Result<std::optional<Person>> Database::get_person_by_email(std::string_view address) {
  // The address must match exactly, including case. Several persons may share one, hence the
  // limit.
  const std::string sql = select_persons(
      "FROM emails e CROSS JOIN persons p ON p.id = e.person_id "
      "WHERE e.email_address = ? AND p.is_active = 1 LIMIT 1");
  return connection_.query(sql, address).first(row_to_person);
}

Result<std::optional<Person>> Database::get_person_by_phone(std::string_view number) {
  // Counts digits only: "555-010" has 6 and finds nobody, while "555-0100" has 7 and is looked up.
  if (text::keep_digits(number).size() < kMinPhoneDigits) return std::nullopt;
  // Both sides are reduced in the same way, so "+1 555-0100" finds a stored "+1 (555) 0100". The
  // plus sign counts: "1 555 0100" does not find it. `keep_digits_and_plus` is not built into
  // SQLite, so the connection has to provide it.
  const std::string sql = select_persons(
      "FROM phones ph CROSS JOIN persons p ON p.id = ph.person_id "
      "WHERE keep_digits_and_plus(ph.phone_number) = ? AND p.is_active = 1 LIMIT 1");
  return connection_.query(sql, text::keep_digits_and_plus(number)).first(row_to_person);
}

Result<std::optional<Person>> Database::find_person_by_external_id(std::string_view source,
                                                                   std::string_view identifier) {
  // The text search only narrows; the parsed object decides.
  const std::string sql =
      select_persons("FROM persons p WHERE instr(p.external_ids, ?) AND p.is_active = 1");
  // Searching for the identifier in its JSON form includes the quotes, so "12" does not hit "123".
  // There is no LIMIT, because the first hit may hold the text under another source.
  for (Person& person : TRY(connection_.query(sql, json::write(identifier)).all(row_to_person))) {
    if (has_external_id(person, source, identifier)) return std::move(person);
  }
  return std::nullopt;
}

Result<std::vector<Person>> Database::list_persons(uint32_t limit, uint32_t offset) {
  return list_persons_sorted(limit, offset, SortField::Name, SortOrder::Ascending);
}

Result<std::vector<Person>> Database::list_persons_sorted(uint32_t limit, uint32_t offset,
                                                          SortField field, SortOrder order) {
  // Column names cannot be bound, so the sort terms go in as text. Their final `rowid` settles
  // ties, so pages neither overlap nor skip persons while the data stays unchanged.
  const std::string sql = select_persons(
      fmt::format("FROM persons p WHERE p.is_active = 1 ORDER BY {} LIMIT ? OFFSET ?",
                  db::person_order(field, order)));
  return connection_.query(sql, limit, offset).all(row_to_person);
}

// Counts the same active persons that `list_persons` pages through.
Result<uint32_t> Database::count_persons() {
  return static_cast<uint32_t>(
      TRY(connection_.query("SELECT COUNT(*) FROM persons WHERE is_active = 1").integer()));
}

}  // namespace kinfolio
