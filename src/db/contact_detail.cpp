/*
 * Gathers what belongs to one person into a `ContactDetail`, and reads and writes notes and
 * special dates. `get_contact_detail` looks up the person and hands them to `read_details_of`,
 * which runs one read after another and stops at the first that fails. No transaction is opened
 * here, so a caller who needs all parts from the same moment has to begin one.
 */
#include "db/database.h"

namespace kinfolio {
namespace {

// Cuts only the list inside a `ContactDetail`; callers of `get_interactions_for_person` choose
// their own limit.
constexpr uint32_t kLatestInteractions = 10;

// Each reader in this group goes by position, so its numbers must follow the SELECT in the
// matching `get_..._for_person` method.
Note row_to_note(db::Row& row) {
  return {.id = row.uuid(0),
          .person_id = row.uuid(1),
          .content = row.text(2),
          .note_type = row.optional_text(3),
          .is_pinned = row.flag(4),
          .created_at = row.time(5)};
}

SpecialDate row_to_special_date(db::Row& row) {
  return {.id = row.uuid(0),
          .person_id = row.uuid(1),
          .date = row.text(2),
          .date_type = parse_date_type(row.text_view(3)),
          .label = row.optional_text(4),
          .year_known = row.flag(5)};
}

// Parsing the type and the time may lose the stored text, so this form does not suit writing a row
// back unchanged. `PersonSnapshot` keeps its own strings for that.
Interaction row_to_interaction(db::Row& row) {
  return {.id = row.uuid(0),
          .person_id = row.uuid(1),
          .interaction_type = parse_interaction_type(row.text_view(2)),
          .occurred_at = row.time(3),
          .summary = row.optional_text(4),
          .notes = row.optional_text(5),
          .sentiment = row.optional_text(6)};
}

}  // namespace

Result<std::optional<ContactDetail>> Database::get_contact_detail(Uuid person_id) {
  std::optional<Person> person = TRY(get_person_by_id(person_id));
  if (!person) return std::nullopt;
  // TRY unwraps the detail or returns its error, and the bare value then converts to the optional
  // in the result.
  return TRY(read_details_of(std::move(*person)));
}

Result<ContactDetail> Database::read_details_of(Person person) {
  // Copied first, because `person` is moved from on the next line and every read below needs the
  // identifier.
  const Uuid id = person.id;
  ContactDetail detail{.person = std::move(person)};
  detail.emails = TRY(get_emails_for_person(id));
  detail.phones = TRY(get_phones_for_person(id));
  detail.addresses = TRY(get_addresses_for_person(id));
  detail.organizations = TRY(get_organizations_for_person(id));
  detail.tags = TRY(get_tags_for_person(id));
  detail.special_dates = TRY(get_special_dates_for_person(id));
  detail.notes = TRY(get_notes_for_person(id));
  detail.interactions = TRY(get_interactions_for_person(id, kLatestInteractions));
  return detail;
}

// Pinned notes come first, and each group runs from newest to oldest: a pinned note from March
// stands before an unpinned one from May.
Result<std::vector<Note>> Database::get_notes_for_person(Uuid person_id) {
  constexpr std::string_view kSql =
      "SELECT id, person_id, content, note_type, is_pinned, created_at "
      "FROM notes WHERE person_id = ? ORDER BY is_pinned DESC, created_at DESC";
  return connection_.query(kSql, person_id).all(row_to_note);
}

Result<std::vector<SpecialDate>> Database::get_special_dates_for_person(Uuid person_id) {
  constexpr std::string_view kSql =
      "SELECT id, person_id, date, date_type, label, year_known "
      "FROM special_dates WHERE person_id = ? ORDER BY date";
  return connection_.query(kSql, person_id).all(row_to_special_date);
}

Result<std::vector<Interaction>> Database::get_interactions_for_person(Uuid person_id,
                                                                       uint32_t limit) {
  constexpr std::string_view kSql =
      "SELECT id, person_id, interaction_type, occurred_at, summary, notes, sentiment "
      "FROM interactions WHERE person_id = ? ORDER BY occurred_at DESC LIMIT ?";
  return connection_.query(kSql, person_id, limit).all(row_to_interaction);
}

// The identifier and the creation time come from the caller, unlike in `insert_api_key`, which
// stamps the current time. A note can thus be stored again with its old time.
Result<void> Database::insert_note(const Note& note) {
  return connection_.execute(
      "INSERT INTO notes (id, person_id, content, note_type, is_pinned, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      note.id, note.person_id, note.content, note.note_type, note.is_pinned, note.created_at);
}

// `date.date` is passed on as text without being parsed.
Result<void> Database::insert_special_date(const SpecialDate& date) {
  return connection_.execute(
      "INSERT INTO special_dates (id, person_id, date, date_type, label, year_known) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      date.id, date.person_id, date.date, date.date_type, date.label, date.year_known);
}

}  // namespace kinfolio
