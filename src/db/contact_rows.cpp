/*
 * Builds the rows of the contact table, which show one e-mail address, phone number, location and
 * organization per person. A single contact or a short list is read with one statement that looks
 * up each person's details, while a long list reads each table once and joins in memory. Both ways
 * fill a `Summary` and end in `to_contact_row`, and both choose among several details by the same
 * `Preference` constants, so a change to one way must be matched in the other. The display info at
 * the end is a separate lookup in batches, with a rule of its own.
 */
#include "db/database.h"
#include "db/person_rows.h"

namespace kinfolio {
namespace {

using OptionalText = std::optional<std::string>;

/// From this many rows on, one pass over each table beats looking up each person's details.
constexpr uint32_t kWholeTableLimit = 10'000;
/// A statement takes only so many parameters.
constexpr size_t kIdsPerStatement = 500;

/// What a row of the table is made of.
struct Summary {
  Uuid id;
  OptionalText display_name;
  OptionalText email;
  OptionalText phone;
  OptionalText location;
  OptionalText title;
  OptionalText organization;
};

ContactListRow to_contact_row(Summary summary) {
  ContactListRow row{.id = summary.id,
                     .email = std::move(summary.email),
                     .phone = std::move(summary.phone),
                     .location = std::move(summary.location)};
  // Without a name, the organization takes its place, or "Unknown" if there is none. `org_line` is
  // then left alone, so the organization does not appear twice.
  if (!summary.display_name || summary.display_name->empty()) {
    row.name = summary.organization.value_or("Unknown");
    return row;
  }
  row.name = std::move(*summary.display_name);
  // The title "Cook" and the organization "School" give "Cook at School". An organization without
  // a title stands alone, and a title without an organization is not shown.
  row.org_line = summary.title && summary.organization
                     ? fmt::format("{} at {}", *summary.title, *summary.organization)
                     : std::move(summary.organization);
  return row;
}

/// From the city in `column` and the state after it.
OptionalText read_location(db::Row& row, int column) {
  return format_location(row.optional_text(column), row.optional_text(column + 1));
}

/// Which of a person's rows in a table is shown: the one that their card lists first.
struct Preference {
  /// The highest wins.
  std::string_view rank;
  /// Among rows of one rank.
  enum { Newest, Oldest } tie;
};

constexpr Preference kDetailPreference = {"is_primary", Preference::Newest};
// With flags of 0 and 1 the rank is 3 for a primary and current link, 2 for primary only, 1 for
// current only and 0 for neither, so primary outweighs current.
constexpr Preference kLinkPreference = {"2 * is_primary + is_current", Preference::Oldest};

// The text refers to `p.id`, so it only works inside a statement that calls the persons `p`. The
// rowid decides between equal ranks, which makes the choice definite.
std::string preferred_row(Preference preference) {
  return fmt::format("WHERE person_id = p.id ORDER BY {} DESC, rowid {} LIMIT 1", preference.rank,
                     preference.tie == Preference::Newest ? "DESC" : "ASC");
}

/// Selects the summaries of the persons that `persons` selects as `id, display_name`.
std::string select_summaries(std::string_view persons) {
  // City and state come from two subqueries with the same ordering, so both belong to the same
  // address; title and organization are paired in the same way. `persons` is inserted only once,
  // so its parameters are bound only once.
  return fmt::format(
      "SELECT p.id, p.display_name, (SELECT email_address FROM emails {1}), "
      "(SELECT phone_number FROM phones {1}), (SELECT city FROM addresses {1}), "
      "(SELECT state FROM addresses {1}), (SELECT title FROM person_organizations {2}), "
      "(SELECT name FROM organizations WHERE id = "
      "(SELECT organization_id FROM person_organizations {2})) FROM ({0}) p",
      persons, preferred_row(kDetailPreference), preferred_row(kLinkPreference));
}

// The location takes positions 4 and 5, so the title follows at 6.
ContactListRow row_to_contact_row(db::Row& row) {
  return to_contact_row({.id = row.uuid(0),
                         .display_name = row.optional_text(1),
                         .email = row.optional_text(2),
                         .phone = row.optional_text(3),
                         .location = read_location(row, 4),
                         .title = row.optional_text(6),
                         .organization = row.optional_text(7)});
}

/// Summaries that are filled in by one pass over each table of details.
class SummaryList {
 public:
  explicit SummaryList(db::Connection& connection) : connection_(connection) {}

  Result<void> read_persons(db::Query persons) {
    TRY(persons.each([&](db::Row& row) {
      // The identifier is kept as stored text too, so that `read_details` can look up owners
      // without parsing a `Uuid` in each row.
      ids_.push_back(row.text(0));
      summaries_.push_back({.id = row.uuid(0), .display_name = row.optional_text(1)});
    }));
    positions_.reserve(ids_.size());
    // The map is filled only after `ids_` has stopped growing. A growing vector moves its strings,
    // and short ones may hold their characters inside the object, so earlier keys would be left
    // dangling.
    for (size_t i = 0; i < ids_.size(); ++i) positions_.emplace(ids_[i], i);
    return {};
  }

  /// Hands `fill` each row that is a person's best so far, with `columns` from position 2 on.
  template <class Filler>
  Result<void> read_details(std::string_view table, std::string_view columns, Preference preference,
                            Filler fill) {
    // The lowest possible value lets a person's first row win even with rank 0.
    std::vector<int64_t> best(summaries_.size(), std::numeric_limits<int64_t>::min());
    const std::string sql =
        fmt::format("SELECT person_id, CAST({} AS INTEGER), {} FROM {} ORDER BY rowid",
                    preference.rank, columns, table);
    return connection_.query(sql).each([&](db::Row& row) {
      const auto found = positions_.find(row.text_view(0));
      if (found == positions_.end()) return;
      const int64_t rank = row.int64(1);
      int64_t& to_beat = best[found->second];
      // Rows arrive by ascending rowid. For ranks 0, 1, 1 the second row replaces the first; the
      // third then replaces the second under `Newest`, but is passed over under `Oldest`. `fill`
      // can therefore run several times for one person, and has to overwrite all that an earlier
      // row left.
      if (rank < to_beat || (rank == to_beat && preference.tie == Preference::Oldest)) return;
      to_beat = rank;
      fill(summaries_[found->second], row);
    });
  }

  // Moves the contents out of the summaries, so it is meant to be the last call on the list.
  std::vector<ContactListRow> take_rows() {
    std::vector<ContactListRow> rows;
    rows.reserve(summaries_.size());
    for (Summary& summary : summaries_) rows.push_back(to_contact_row(std::move(summary)));
    return rows;
  }

 private:
  db::Connection& connection_;
  std::vector<Summary> summaries_;
  std::vector<std::string> ids_;
  /// The keys point into `ids_`.
  std::unordered_map<std::string_view, size_t> positions_;
};

Result<std::vector<ContactListRow>> read_by_table(db::Connection& connection, db::Query persons) {
  std::unordered_map<std::string, std::string> organizations;
  TRY(connection.query("SELECT id, name FROM organizations").each([&](db::Row& row) {
    organizations.emplace(row.text(0), row.text(1));
  }));

  SummaryList list(connection);
  // Has to come before the reads of details, which find their owners through the positions built
  // here.
  TRY(list.read_persons(std::move(persons)));
  TRY(list.read_details("emails", "email_address", kDetailPreference,
                        [](Summary& summary, db::Row& row) { summary.email = row.text(2); }));
  TRY(list.read_details("phones", "phone_number", kDetailPreference,
                        [](Summary& summary, db::Row& row) { summary.phone = row.text(2); }));
  TRY(list.read_details(
      "addresses", "city, state", kDetailPreference,
      [](Summary& summary, db::Row& row) { summary.location = read_location(row, 2); }));
  const auto fill_link = [&](Summary& summary, db::Row& row) {
    const auto found = organizations.find(row.text(3));
    summary.title = row.optional_text(2);
    // Assigned even when the name is not found, or the organization of a lower ranked link would
    // remain beside the new title.
    summary.organization = found == organizations.end() ? OptionalText() : found->second;
  };
  TRY(list.read_details("person_organizations", "title, organization_id", kLinkPreference,
                        fill_link));
  return list.take_rows();
}

DisplayInfo row_to_display_info(db::Row& row) {
  return {.primary_email = row.optional_text(0), .location = read_location(row, 1)};
}

}  // namespace

Result<std::vector<ContactListRow>> Database::list_contact_rows(uint32_t limit, uint32_t offset,
                                                                SortField field, SortOrder order) {
  const std::string persons = fmt::format(
      "SELECT id, display_name FROM persons p WHERE is_active = 1 ORDER BY {} LIMIT ? OFFSET ?",
      db::person_order(field, order));
  // The limit asked for decides, not the number of persons in the store: `kNoLimit` takes this way
  // even when there are only three.
  if (limit >= kWholeTableLimit) {
    return read_by_table(connection_, connection_.query(persons, limit, offset));
  }
  return connection_.query(select_summaries(persons), limit, offset).all(row_to_contact_row);
}

// An inactive person gives an absent result, just like an unknown identifier.
Result<std::optional<ContactListRow>> Database::get_contact_row(Uuid person_id) {
  const std::string sql =
      select_summaries("SELECT id, display_name FROM persons WHERE id = ? AND is_active = 1");
  return connection_.query(sql, person_id).first(row_to_contact_row);
}

Result<DisplayInfoMap> Database::get_display_info_for_persons(const std::vector<Uuid>& ids) {
  // Only details marked primary count here, with no fallback to others as in the contact rows.
  // Inactive persons are included, since nothing filters on `is_active`.
  const std::string sql = fmt::format(
      "SELECT (SELECT email_address FROM emails {0}), (SELECT city FROM addresses {0}), "
      "(SELECT state FROM addresses {0}), p.id FROM persons p WHERE p.id IN ({1})",
      "WHERE person_id = p.id AND is_primary = 1 LIMIT 1", db::placeholders(kIdsPerStatement));
  DisplayInfoMap infos;
  // With 1,200 identifiers the batches start at 0, 500 and 1,000. The last one binds 200
  // identifiers and then repeats the final one 300 times, which IN ignores. An empty list never
  // enters the loop, so `ids.size() - 1` cannot wrap around.
  for (size_t start = 0; start < ids.size(); start += kIdsPerStatement) {
    db::Query query = connection_.query(sql);
    // The last identifier fills a short batch, so that one statement serves all batches.
    for (size_t i = start; i < start + kIdsPerStatement; ++i) {
      query.bind(ids[std::min(i, ids.size() - 1)]);
    }
    // `emplace` keeps the entry that is there, so an identifier repeated in a later batch changes
    // nothing.
    TRY(query.each([&](db::Row& row) { infos.emplace(row.uuid(3), row_to_display_info(row)); }));
  }
  return infos;
}

}  // namespace kinfolio
