/*
 * Keeps the tutorials that teach the program's features and counts how often each was learned. A
 * tutorial is stored as JSON in one column beside its name, category and count. Seeding writes
 * that JSON, and both lookups build their statement with select_feature and turn the row back into
 * an object with read_feature.
 */
#include "base/json_record.h"
#include "base/text.h"
#include "db/database.h"
#include "db/seed_tutorials.h"

namespace kinfolio {
namespace {

// The keys must stay the same as those in parse_tutorial, which requires all five.
std::string write_tutorial(const Tutorial& tutorial) {
  return json::write(json::Object()
                         .add("title", tutorial.title)
                         .add("summary", tutorial.summary)
                         .add("steps", tutorial.steps)
                         .add("tips", tutorial.tips)
                         .add("related_features", tutorial.related_features));
}

Result<Tutorial> parse_tutorial(std::string_view stored) {
  const json::Value value = TRY(json::parse(stored));
  Tutorial tutorial;
  TRY(json::read_record(
      value, "Tutorial",
      {json::required("title", tutorial.title), json::required("summary", tutorial.summary),
       json::required("steps", tutorial.steps), json::required("tips", tutorial.tips),
       json::required("related_features", tutorial.related_features)}));
  return tutorial;
}

// `rest` must end inside an ORDER BY list, because the text that follows it continues that list
// with rowid. This settles ties in a fixed way.
std::string select_feature(std::string_view rest) {
  return fmt::format(
      "SELECT tutorial_json, id, feature_name, category, times_learned FROM learn_something {}, "
      "rowid LIMIT 1",
      rest);
}

// The row callback only copies the JSON out; parsing waits until after the query, where a failure
// can be returned as an error. No row gives an empty optional, not an error.
Result<std::optional<LearnableFeature>> read_feature(db::Query query) {
  std::string stored;
  std::optional<LearnableFeature> feature = TRY(query.first([&](db::Row& row) {
    stored = row.text(0);
    return LearnableFeature{.id = row.text(1),
                            .feature_name = row.text(2),
                            .category = row.text(3),
                            .times_learned = row.int32(4)};
  }));
  if (!feature) return feature;
  Result<Tutorial> tutorial = parse_tutorial(stored);
  if (!tutorial) return fail("Invalid tutorial JSON: {}", tutorial.error().message);
  feature->tutorial = std::move(*tutorial);
  return feature;
}

}  // namespace

// Each run makes new random ids, so a repeated tutorial is ignored only if it clashes with another
// unique column of the table.
Result<void> Database::seed_learn_something() {
  for (const db::learn::SeedTutorial& seed : db::learn::get_seed_tutorials()) {
    TRY(connection_.execute(
        "INSERT OR IGNORE INTO learn_something (id, feature_name, category, tutorial_json) "
        "VALUES (?, ?, ?, ?)",
        Uuid::random(), seed.tutorial.title, seed.category, write_tutorial(seed.tutorial)));
  }
  return {};
}

// The least learned feature comes first, then the oldest. With counts 1, 0, 0 the second is
// chosen; once marked as learned, it falls behind the third.
Result<std::optional<LearnableFeature>> Database::get_next_to_learn() {
  return read_feature(connection_.query(select_feature("ORDER BY times_learned, created_at")));
}

// The numbered parameter applies one pattern to both name and category, so "Email" is searched as
// "%email%" in either.
Result<std::optional<LearnableFeature>> Database::find_feature_by_name(std::string_view query) {
  const std::string sql = select_feature(
      "WHERE LOWER(feature_name) LIKE ?1 OR LOWER(category) LIKE ?1 ORDER BY times_learned");
  return read_feature(connection_.query(sql, fmt::format("%{}%", text::to_lower(query))));
}

// The addition happens inside the statement, so no count read earlier can overwrite a newer one.
Result<void> Database::mark_feature_learned(std::string_view id) {
  return connection_.execute(
      "UPDATE learn_something SET times_learned = times_learned + 1 WHERE id = ?", id);
}

// One statement takes both counts, so they describe the same moment. Five features with two
// learned give 2 and 5, in the field order of LearningStats.
Result<LearningStats> Database::get_learning_stats() {
  constexpr std::string_view kSql =
      "SELECT COUNT(*) FILTER (WHERE times_learned > 0), COUNT(*) FROM learn_something";
  const auto read = [](db::Row& row) { return LearningStats{row.int32(0), row.int32(1)}; };
  return TRY(connection_.query(kSql).first(read)).value_or(LearningStats{});
}

// Looks for features never learned, so an empty table also gives true.
Result<bool> Database::all_features_learned_once() {
  constexpr std::string_view kSql = "SELECT COUNT(*) FROM learn_something WHERE times_learned = 0";
  return TRY(connection_.query(kSql).integer()) == 0;
}

}  // namespace kinfolio
