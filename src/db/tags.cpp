/*
 * Manages tags, their links to persons, and the operations on all persons under one tag. Tags are
 * looked up by name, while links use ids. The two bulk changes run in transactions of their own,
 * which become savepoints if the caller already has one open.
 */
#include "db/database.h"
#include "db/person_rows.h"

namespace kinfolio {
namespace {

// Takes the tag's name as its one parameter. For an unknown name the inner query is NULL, which
// equals nothing, so no person matches.
constexpr std::string_view kIdsWithTag =
    "SELECT pt.person_id FROM person_tags pt "
    "WHERE pt.tag_id = (SELECT id FROM tags WHERE name = ?)";

Tag row_to_tag(db::Row& row) {
  return {.id = row.uuid(0), .name = row.text(1), .color = row.optional_text(2)};
}

}  // namespace

Result<std::vector<Tag>> Database::list_tags() {
  return connection_.query("SELECT id, name, color FROM tags ORDER BY name").all(row_to_tag);
}

Result<Tag> Database::get_or_create_tag(std::string_view name) {
  constexpr std::string_view kSql = "SELECT id, name, color FROM tags WHERE name = ?";
  if (std::optional<Tag> found = TRY(connection_.query(kSql, name).first(row_to_tag)))
    return *found;
  // The color stays absent until something else sets it.
  Tag created{.id = Uuid::random(), .name = std::string(name)};
  TRY(insert_tag(created));
  return created;
}

Result<void> Database::insert_tag(const Tag& tag) {
  return connection_.execute("INSERT INTO tags (id, name, color) VALUES (?, ?, ?)", tag.id,
                             tag.name, tag.color);
}

// A row that would break a uniqueness constraint is skipped without an error, and the existing
// link keeps its id and time.
Result<void> Database::add_tag_to_person(Uuid person_id, Uuid tag_id) {
  return connection_.execute(
      "INSERT OR IGNORE INTO person_tags (id, person_id, tag_id, added_at) VALUES (?, ?, ?, ?)",
      Uuid::random(), person_id, tag_id, Timestamp::now());
}

Result<std::vector<Tag>> Database::get_tags_for_person(Uuid person_id) {
  constexpr std::string_view kSql =
      "SELECT t.id, t.name, t.color FROM tags t JOIN person_tags pt ON pt.tag_id = t.id "
      "WHERE pt.person_id = ? ORDER BY t.name";
  return connection_.query(kSql, person_id).all(row_to_tag);
}

Result<std::vector<Person>> Database::get_persons_by_tag(std::string_view name) {
  // Only fixed SQL is formatted in; the name itself is still bound as a parameter.
  const std::string sql = db::select_persons(fmt::format(
      "FROM persons p WHERE p.id IN ({}) ORDER BY {}", kIdsWithTag, db::person_order()));
  return connection_.query(sql, name).all(db::row_to_person);
}

Result<uint32_t> Database::count_persons_by_tag(std::string_view name) {
  const std::string sql = fmt::format("SELECT COUNT(*) FROM persons WHERE id IN ({})", kIdsWithTag);
  return static_cast<uint32_t>(TRY(connection_.query(sql, name).integer()));
}

Result<uint32_t> Database::tag_persons_by_type(PersonType type, std::string_view name) {
  // Taken before the first read, so no other connection can write between finding the persons and
  // linking them.
  db::Transaction transaction = TRY(begin());
  // The tag is created even if no person has this type.
  const Tag tag = TRY(get_or_create_tag(name));
  const std::vector<Uuid> ids = TRY(
      connection_.query("SELECT id FROM persons WHERE person_type = ?", type).all([](db::Row& row) {
        return row.uuid(0);
      }));
  for (const Uuid id : ids) TRY(add_tag_to_person(id, tag.id));
  TRY(transaction.commit());
  // Counts the persons of the type and not the new links: with 5 persons of whom 2 already had the
  // tag, the result is 5.
  return static_cast<uint32_t>(ids.size());
}

Result<uint32_t> Database::delete_persons_by_tag(std::string_view name) {
  const std::string sql = fmt::format("DELETE FROM persons WHERE id IN ({})", kIdsWithTag);
  db::Transaction transaction = TRY(begin());
  // Counts the deleted persons only, not rows that go along with them through foreign keys. The
  // tag itself is not deleted here.
  const size_t deleted = TRY(connection_.query(sql, name).run());
  TRY(transaction.commit());
  return static_cast<uint32_t>(deleted);
}

Result<bool> Database::delete_tag(std::string_view name) {
  return TRY(connection_.query("DELETE FROM tags WHERE name = ?", name).run()) > 0;
}

}  // namespace kinfolio
