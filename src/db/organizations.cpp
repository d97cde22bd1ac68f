/*
 * Stores organizations and the links that tie persons to them. Reads share one list of
 * organization columns from select_organizations, to which a caller adds the rest of its
 * statement. The row functions rely on that order: the organization fills the first eight
 * positions, and the columns of a link come after them.
 */
#include "base/text.h"
#include "db/database.h"

namespace kinfolio {
namespace {

// `rest` must name the organizations table as o. It may also begin with a comma and further
// columns, as in get_organizations_for_person, which then start at position 8.
std::string select_organizations(std::string_view rest) {
  return fmt::format(
      "SELECT o.id, o.name, o.org_type, o.industry, o.website, o.city, o.state, o.country {}",
      rest);
}

Organization row_to_organization(db::Row& row) {
  return {.id = row.uuid(0),
          .name = row.text(1),
          .org_type = row.optional_text(2),
          .industry = row.optional_text(3),
          .website = row.optional_text(4),
          .city = row.optional_text(5),
          .state = row.optional_text(6),
          .country = row.optional_text(7)};
}

// The organization's id at position 0 also serves as the link's organization_id, since the join
// makes them equal. Positions 8 to 16 follow the columns added in get_organizations_for_person and
// must change along with them.
Affiliation row_to_affiliation(db::Row& row) {
  return {.link = {.id = row.uuid(8),
                   .person_id = row.uuid(9),
                   .organization_id = row.uuid(0),
                   .title = row.optional_text(10),
                   .department = row.optional_text(11),
                   .relationship_type = row.text(12),
                   .start_date = row.optional_text(13),
                   .end_date = row.optional_text(14),
                   .is_current = row.flag(15),
                   .is_primary = row.flag(16)},
          .organization = row_to_organization(row)};
}

}  // namespace

Result<void> Database::insert_organization(const Organization& organization) {
  return connection_.execute(
      "INSERT INTO organizations (id, name, org_type, industry, website, city, state, country) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      organization.id, organization.name, organization.org_type, organization.industry,
      organization.website, organization.city, organization.state, organization.country);
}

// Matches the name as given, without the lowering that the search below applies. If several rows
// share it, no order decides which one is returned.
Result<std::optional<Organization>> Database::get_organization_by_name(std::string_view name) {
  return connection_.query(select_organizations("FROM organizations o WHERE name = ?"), name)
      .first(row_to_organization);
}

// A newly made organization has just an id and a name; its other fields stay empty. A failed
// lookup or insert is returned as an error, so the caller gets an organization only if it is
// stored.
Result<Organization> Database::get_or_create_organization(std::string_view name) {
  if (std::optional<Organization> found = TRY(get_organization_by_name(name))) return *found;
  Organization created{.id = Uuid::random(), .name = std::string(name)};
  TRY(insert_organization(created));
  return created;
}

// The name is lowered here because lower_contains expects its second argument in lower case, while
// city and state are lowered on both sides in the SQL. A missing city or state binds as NULL and
// turns its condition off. When a city is given, rows without one drop out, since comparing with
// NULL is not true. The statement needs the functions from define_functions on this connection.
Result<std::vector<Organization>> Database::search_organizations_by_name(
    std::string_view name, const std::optional<std::string>& city,
    const std::optional<std::string>& state) {
  const std::string sql = select_organizations(
      "FROM organizations o WHERE lower_contains(name, ?1) "
      "AND (?2 IS NULL OR unicode_lower(city) = unicode_lower(?2)) "
      "AND (?3 IS NULL OR unicode_lower(state) = unicode_lower(?3)) ORDER BY name");
  return connection_.query(sql, text::to_lower(name), city, state).all(row_to_organization);
}

// Ten columns, ten marks and ten arguments must stay in the same order, as they bind by position.
Result<void> Database::insert_person_organization(const PersonOrganization& link) {
  return connection_.execute(
      "INSERT INTO person_organizations (id, person_id, organization_id, title, department, "
      "relationship_type, start_date, end_date, is_current, is_primary) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      link.id, link.person_id, link.organization_id, link.title, link.department,
      link.relationship_type, link.start_date, link.end_date, link.is_current, link.is_primary);
}

// May point the link at another organization, but person_id is not written, so the link stays with
// its person.
Result<void> Database::update_person_organization(const PersonOrganization& link) {
  return connection_.execute(
      "UPDATE person_organizations SET organization_id = ?, title = ?, department = ?, "
      "relationship_type = ?, start_date = ?, end_date = ?, is_current = ?, is_primary = ? "
      "WHERE id = ?",
      link.organization_id, link.title, link.department, link.relationship_type, link.start_date,
      link.end_date, link.is_current, link.is_primary, link.id);
}

Result<void> Database::delete_person_organization(Uuid link_id) {
  return connection_.execute("DELETE FROM person_organizations WHERE id = ?", link_id);
}

// The SQL mends odd values before row_to_affiliation sees them. A stored is_current of 0 is an
// integer other than 1 and gives false, while NULL or text is no integer and gives true. The test
// with IS makes a NULL is_primary false, where an equals sign would give NULL. Primary links come
// first, then current ones, sorted by the stored values and not the mended ones.
Result<std::vector<Affiliation>> Database::get_organizations_for_person(Uuid person_id) {
  // A relationship or flag of the wrong kind reads as its default and leaves the link readable.
  const std::string sql = select_organizations(
      ", po.id, po.person_id, po.title, po.department, "
      "iif(typeof(po.relationship_type) = 'text', po.relationship_type, 'employee'), "
      "po.start_date, po.end_date, "
      "typeof(po.is_current) <> 'integer' OR po.is_current = 1, po.is_primary IS 1 "
      "FROM person_organizations po JOIN organizations o ON o.id = po.organization_id "
      "WHERE po.person_id = ? ORDER BY po.is_primary DESC, po.is_current DESC");
  return connection_.query(sql, person_id).all(row_to_affiliation);
}

}  // namespace kinfolio
