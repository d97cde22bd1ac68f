/*
 * Deletes a person in such a way that the deletion can be undone. `take_person` reads the person
 * and what hangs on it into a snapshot and deletes the person; `restore_person` writes the
 * snapshot back under the old ids. Each does its work in one transaction, so a step that fails
 * returns early and the destructor of the transaction undoes the steps before it.
 */
#include "db/database.h"
#include "db/person_rows.h"

namespace kinfolio {
namespace {

PersonSnapshot::StoredInteraction row_to_stored_interaction(db::Row& row) {
  return {.id = row.text(0),
          .interaction_type = row.text(1),
          .occurred_at = row.text(2),
          .summary = row.optional_text(3),
          .notes = row.optional_text(4),
          .sentiment = row.optional_text(5)};
}

PersonSnapshot::TagLink row_to_tag_link(db::Row& row) {
  return {.id = row.text(0), .tag_id = row.uuid(1), .added_at = row.text(2)};
}

/// Adds what a deletion takes and a `ContactDetail` does not hold.
Result<PersonSnapshot> complete_snapshot(db::Connection& connection, ContactDetail detail) {
  constexpr std::string_view kInteractions =
      "SELECT id, interaction_type, occurred_at, summary, notes, sentiment "
      "FROM interactions WHERE person_id = ?";
  constexpr std::string_view kTagLinks =
      "SELECT id, tag_id, added_at FROM person_tags WHERE person_id = ?";
  constexpr std::string_view kTasks = "SELECT id FROM tasks WHERE person_id = ?";

  // Copied before `detail` is moved from, because the three queries below still need it.
  const Uuid id = detail.person.id;
  PersonSnapshot snapshot{.detail = std::move(detail)};
  snapshot.interactions = TRY(connection.query(kInteractions, id).all(row_to_stored_interaction));
  snapshot.tag_links = TRY(connection.query(kTagLinks, id).all(row_to_tag_link));
  snapshot.task_ids =
      TRY(connection.query(kTasks, id).all([](db::Row& row) { return row.uuid(0); }));
  return snapshot;
}

Result<void> restore_detail(Database& store, const ContactDetail& detail) {
  // The person goes in before the rows that belong to it, as an enforced foreign key would demand.
  TRY(store.insert_person(detail.person));
  for (const Email& email : detail.emails) TRY(store.insert_email(email));
  for (const Phone& phone : detail.phones) TRY(store.insert_phone(phone));
  for (const Address& address : detail.addresses) TRY(store.insert_address(address));
  // Only the link is written back, not the organization at its other end.
  for (const Affiliation& at : detail.organizations) TRY(store.insert_person_organization(at.link));
  for (const Note& note : detail.notes) TRY(store.insert_note(note));
  for (const SpecialDate& date : detail.special_dates) TRY(store.insert_special_date(date));
  return {};
}

}  // namespace

Result<std::optional<PersonSnapshot>> Database::take_person(Uuid id) {
  db::Transaction transaction = TRY(begin());
  const std::string sql = db::select_persons("FROM persons p WHERE p.id = ?");
  std::optional<Person> person = TRY(connection_.query(sql, id).first(db::row_to_person));
  // Nothing has been changed yet, so the rollback on this return loses nothing.
  if (!person) return std::nullopt;
  ContactDetail detail = TRY(read_details_of(std::move(*person)));
  // Has to come before the deletion, after which the links and the tasks of this person could no
  // longer be found by its id.
  PersonSnapshot snapshot = TRY(complete_snapshot(connection_, std::move(detail)));
  TRY(delete_person(id));
  TRY(transaction.commit());
  return snapshot;
}

Result<void> Database::restore_person(const PersonSnapshot& snapshot) {
  const Uuid id = snapshot.detail.person.id;
  db::Transaction transaction = TRY(begin());
  TRY(restore_detail(*this, snapshot.detail));
  for (const PersonSnapshot::StoredInteraction& stored : snapshot.interactions) {
    TRY(connection_.execute(
        "INSERT INTO interactions (id, person_id, interaction_type, occurred_at, summary, notes, "
        "sentiment) VALUES (?, ?, ?, ?, ?, ?, ?)",
        stored.id, id, stored.interaction_type, stored.occurred_at, stored.summary, stored.notes,
        stored.sentiment));
  }
  // A tag that was removed meanwhile stays removed, and a task given to another stays theirs.
  for (const PersonSnapshot::TagLink& link : snapshot.tag_links) {
    // Selecting from `tags` yields one row if the tag still exists and none if it does not, so a
    // missing tag inserts nothing instead of failing.
    TRY(
        connection_.execute("INSERT INTO person_tags (id, person_id, tag_id, added_at) "
                            "SELECT ?, ?, id, ? FROM tags WHERE id = ?",
                            link.id, id, link.added_at, link.tag_id));
  }
  // The snapshot holds only the ids of tasks, so their other columns keep any later edits. A task
  // that no longer exists matches no row and is passed over.
  for (const Uuid task_id : snapshot.task_ids) {
    TRY(connection_.execute("UPDATE tasks SET person_id = ? WHERE id = ? AND person_id IS NULL", id,
                            task_id));
  }
  return transaction.commit();
}

}  // namespace kinfolio
