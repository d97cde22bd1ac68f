/*
 * Times the import of generated CSV files against the sqlite3 shell inserting the same rows, and
 * then an import of twice the size against the first. The steps hang together through the store:
 * the last run of an import leaves its rows there, and the floor is built from them before the
 * larger import replaces them. This is repeated with cities that tell the records apart less and
 * less.
 */
#include <array>
#include <fstream>

#include "harness.h"

namespace kinfolio::bench {
namespace {

constexpr size_t kRecords = 20'000;
constexpr double kMemoryLimit = 128;
// Tables that others refer to come first, because the dump is replayed in this order with foreign
// keys enforced.
constexpr std::array kTables = {"organizations", "persons", "person_organizations",
                                "phones",        "emails",  "addresses"};

/// The less the cities tell records apart, the more the duplicate test has to do.
struct Variant {
  const char* name;
  /// In place of the city of every record.
  std::optional<std::string> city;
};

Measurement time_import(const test::Home& home, size_t records, const Variant& variant) {
  const std::filesystem::path file = home.path() / "companies.csv";
  std::ofstream csv(file);
  csv << "company_name,street,city,state,zip_code,phone,email,website,industry,external_id\n";
  for (size_t number = 0; number < records; ++number) {
    const SampleContact sample = sample_contact(number);
    csv << fmt::format("{},{},{},{},{},{},{},https://example.org/{},Retail,{}\n",
                       sample.organization, sample.street, variant.city.value_or(sample.city),
                       variant.city ? "" : sample.state, sample.postal_code, sample.phone,
                       sample.email, number, number);
  }
  // Flushes the rest of the rows to disk before another process reads the file.
  csv.close();
  // Each run starts from an empty store, and the rows of the last one stay for the check below and
  // for `time_same_inserts`.
  const Measurement figure = time_kinfolio({"import", file.string()}, {.prepare = reset_store});
  // Guards against an import that looks fast because it skipped or merged records.
  if (test::must(test::must(Database::open()).count_persons()) != records) {
    throw std::runtime_error("the import left records out");
  }
  return figure;
}

/// Has the sqlite3 shell insert into a new store the very rows that are in the store now.
Measurement time_same_inserts(const test::Home& home) {
  const std::string inserts = (home.path() / "inserts.sql").string();
  std::string dump = fmt::format(".output '{}'\n", inserts);
  for (const char* table : kTables)
    dump += fmt::format(".mode insert {0}\nSELECT * FROM {0};\n", table);
  // Only writes the INSERT statements to the file, so one run is enough. It has to finish before
  // the resets below wipe the rows that it reads.
  time_sqlite(store_file(), dump, {.count = 1});
  return time_sqlite(
      store_file(),
      fmt::format("PRAGMA foreign_keys = ON;\nBEGIN;\n.read '{}'\nCOMMIT;\n", inserts),
      {.prepare = reset_store});
}

void measure_import() {
  const test::Home home;
  for (const Variant& variant : {Variant{"several cities", std::nullopt},
                                 Variant{"one city", "Boston"}, Variant{"no city", ""}}) {
    const Measurement single = time_import(home, kRecords, variant);
    report({.name = fmt::format("import 20,000 records, {}", variant.name),
            .figure = single,
            .floor = time_same_inserts(home),
            .target = 3,
            .memory_limit_megabytes = kMemoryLimit});
    // Linear growth would give a ratio of 2, and quadratic growth about 4.
    report({.name = fmt::format("import 40,000 against 20,000, {}", variant.name),
            .figure = time_import(home, 2 * kRecords, variant),
            .floor = single,
            .target = 2.5});
  }
}

const Group group("import", measure_import);

}  // namespace
}  // namespace kinfolio::bench
