/*
 * Stores, changes, lists and deletes the emails, phones and addresses of a person, in one table
 * for each kind. The three kinds follow the same pattern, so a change to one usually has a
 * counterpart in the other two. Reading goes through the row functions at the top, which take
 * columns by position and so depend on the column order of the SELECT lists further down. An
 * insert may turn the primary flag on by itself, while an update writes the flag exactly as given.
 */
#include "db/database.h"

namespace kinfolio {
namespace {

// The positions must match the SELECT list in get_emails_for_person; moving a column there without
// moving it here would fill the wrong field. A NULL type is handed to parse_email_type as empty
// text.
Email row_to_email(db::Row& row) {
  return {.id = row.uuid(0),
          .person_id = row.uuid(1),
          .email_address = row.text(2),
          .email_type = parse_email_type(row.optional_text(3).value_or("")),
          .is_primary = row.flag(4)};
}

// Reads the column order of get_phones_for_person. A NULL type goes to parse_phone_type as empty
// text.
Phone row_to_phone(db::Row& row) {
  return {.id = row.uuid(0),
          .person_id = row.uuid(1),
          .phone_number = row.text(2),
          .phone_type = parse_phone_type(row.optional_text(3).value_or("")),
          .is_primary = row.flag(4)};
}

// Reads the column order of get_addresses_for_person. The parts of the address stay optional, so a
// NULL street remains distinct from an empty one; just the type falls back to empty text before it
// is parsed.
Address row_to_address(db::Row& row) {
  return {.id = row.uuid(0),
          .person_id = row.uuid(1),
          .street = row.optional_text(2),
          .street2 = row.optional_text(3),
          .city = row.optional_text(4),
          .state = row.optional_text(5),
          .postal_code = row.optional_text(6),
          .country = row.optional_text(7),
          .address_type = parse_address_type(row.optional_text(8).value_or("")),
          .is_primary = row.flag(9)};
}

}  // namespace

// The first email of a person becomes primary even if the caller did not ask for it: with no rows
// yet, a false flag gives 0 OR 1, which is 1; with one row present it gives 0 OR 0, which is 0.
// The parameters are numbered so that ?2 can serve both as a value and in the subquery. The
// caller's object is not changed, so its is_primary may differ from what was stored.
Result<void> Database::insert_email(const Email& email) {
  return connection_.execute(
      "INSERT INTO emails (id, person_id, email_address, email_type, is_primary) "
      "VALUES (?1, ?2, ?3, ?4, ?5 OR NOT EXISTS (SELECT 1 FROM emails WHERE person_id = ?2))",
      email.id, email.person_id, email.email_address, email.email_type, email.is_primary);
}

// Applies the same rule for the first row as insert_email, counted among phones alone: a person
// with an email but no phone still gets a primary phone.
Result<void> Database::insert_phone(const Phone& phone) {
  return connection_.execute(
      "INSERT INTO phones (id, person_id, phone_number, phone_type, is_primary) "
      "VALUES (?1, ?2, ?3, ?4, ?5 OR NOT EXISTS (SELECT 1 FROM phones WHERE person_id = ?2))",
      phone.id, phone.person_id, phone.phone_number, phone.phone_type, phone.is_primary);
}

// Here the flag is ?10 and the person is again ?2; a new column in the list shifts the numbers,
// and the subquery must keep pointing at the person.
Result<void> Database::insert_address(const Address& address) {
  return connection_.execute(
      "INSERT INTO addresses (id, person_id, street, street2, city, state, postal_code, country, "
      "address_type, is_primary) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
      "?10 OR NOT EXISTS (SELECT 1 FROM addresses WHERE person_id = ?2))",
      address.id, address.person_id, address.street, address.street2, address.city, address.state,
      address.postal_code, address.country, address.address_type, address.is_primary);
}

// Finds the row by id and leaves person_id out, so an email cannot move to another person this
// way. To SQLite, an id that matches no row is an update of zero rows and not an error.
Result<void> Database::update_email(const Email& email) {
  return connection_.execute(
      "UPDATE emails SET email_address = ?, email_type = ?, is_primary = ? WHERE id = ?",
      email.email_address, email.email_type, email.is_primary, email.id);
}

Result<void> Database::update_phone(const Phone& phone) {
  return connection_.execute(
      "UPDATE phones SET phone_number = ?, phone_type = ?, is_primary = ? WHERE id = ?",
      phone.phone_number, phone.phone_type, phone.is_primary, phone.id);
}

// The plain question marks bind in order, so the arguments must follow the SET list, with the id
// last for the WHERE clause.
Result<void> Database::update_address(const Address& address) {
  return connection_.execute(
      "UPDATE addresses SET street = ?, street2 = ?, city = ?, state = ?, postal_code = ?, "
      "country = ?, address_type = ?, is_primary = ? WHERE id = ?",
      address.street, address.street2, address.city, address.state, address.postal_code,
      address.country, address.address_type, address.is_primary, address.id);
}

// The statement touches the one row and picks no new primary among those that remain.
Result<void> Database::delete_email(Uuid id) {
  return connection_.execute("DELETE FROM emails WHERE id = ?", id);
}

Result<void> Database::delete_phone(Uuid id) {
  return connection_.execute("DELETE FROM phones WHERE id = ?", id);
}

// Sorting the flag in descending order puts 1 before 0, so primary emails come first. Rows with
// equal flags have no promised order.
Result<std::vector<Email>> Database::get_emails_for_person(Uuid person_id) {
  constexpr std::string_view kSql =
      "SELECT id, person_id, email_address, email_type, is_primary "
      "FROM emails WHERE person_id = ? ORDER BY is_primary DESC";
  return connection_.query(kSql, person_id).all(row_to_email);
}

Result<std::vector<Phone>> Database::get_phones_for_person(Uuid person_id) {
  constexpr std::string_view kSql =
      "SELECT id, person_id, phone_number, phone_type, is_primary "
      "FROM phones WHERE person_id = ? ORDER BY is_primary DESC";
  return connection_.query(kSql, person_id).all(row_to_phone);
}

Result<std::vector<Address>> Database::get_addresses_for_person(Uuid person_id) {
  constexpr std::string_view kSql =
      "SELECT id, person_id, street, street2, city, state, postal_code, country, address_type, "
      "is_primary FROM addresses WHERE person_id = ? ORDER BY is_primary DESC";
  return connection_.query(kSql, person_id).all(row_to_address);
}

// Uses run() in place of execute() because the caller gets a number back, unlike with
// delete_email.
Result<size_t> Database::delete_emails_for_person(Uuid person_id) {
  return connection_.query("DELETE FROM emails WHERE person_id = ?", person_id).run();
}

Result<size_t> Database::delete_phones_for_person(Uuid person_id) {
  return connection_.query("DELETE FROM phones WHERE person_id = ?", person_id).run();
}

Result<size_t> Database::delete_addresses_for_person(Uuid person_id) {
  return connection_.query("DELETE FROM addresses WHERE person_id = ?", person_id).run();
}

}  // namespace kinfolio
