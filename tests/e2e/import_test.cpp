/*
 * Checks the CSV import at three levels: the record reader alone, the in-memory duplicate index
 * against the store's own search, and the whole program run on files in a test home. The fixture
 * writes text to in.csv, runs the command, then compares its two output streams and the row counts
 * of six tables. Later tests make storing fail through SQLite triggers, SIGKILL or a file size
 * limit. Most of those run the same file again: records already stored count as duplicates, so the
 * second run must create exactly the missing ones.
 */
#include <csignal>
#include <random>
#include <thread>

#include "base/text.h"
#include "cli/contacts/import/organization_index.h"
#include "cli/contacts/import/rows.h"
#include "support/home.h"
#include "support/store_checks.h"

namespace kinfolio::cli::import {
namespace {

using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using namespace std::string_literals;

/// Each record as "line name|city", or "line !reason".
std::vector<std::string> describe(std::string_view content) {
  std::vector<std::string> lines;
  for (const Record& record : read_records(content)) {
    // A missing value prints as "-", which keeps it apart from a value that is an empty string.
    lines.push_back(record.row ? fmt::format("{} {}|{}", record.line,
                                             record.row->company_name.value_or("-"),
                                             record.row->city.value_or("-"))
                               : fmt::format("{} !{}", record.line, record.row.error().message));
  }
  return lines;
}

TEST(ImportRecords, AreReadAsSpreadsheetsExportThem) {
  const std::string header = "company_name,city\n";
  // The number counts records, with the header as 1: blank lines and line breaks inside quotes do
  // not advance it, so "A,B" after an empty line is still 2. A field of nothing but whitespace is
  // missing, while spaces around other text stay. A header lacking a column or naming one twice is
  // reported at the first data record, but a header that cannot be parsed is reported at 1.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {}},
      {header, {}},
      {"\xEF\xBB\xBF\"company_name\",city\r\n\r\nA,B\r\n\nC,D\rE,", {"2 A|B", "3 C|D", "4 E|-"}},
      {"other,city,other,company_name\n1, B ,2, A \n1,\t ,2,\n", {"2  A | B ", "3 -|-"}},
      {header + "\"A, \"\"B\"\"\",\"C\r\nD\"\nE,\"\"", {"2 A, \"B\"|C\r\nD", "3 E|-"}},
      {header + "12\" Pizza,B\"\"\n", {"2 12\" Pizza|B\"\""}},
      {header + "A\nB,C,D\nE,F\n",
       {"2 !found 1 field, but the header row has 2", "3 !found 3 fields, but the header row has 2",
        "4 E|F"}},
      {header + "A,\xC9vry\nB,Évry\n", {"2 !field 2 is not valid UTF-8", "3 B|Évry"}},
      {header + "\"Joe\" Pizza,B\nC,D\n", {"2 !text after a closing quote", "3 C|D"}},
      {header + "A,B\nC,\"D\nE,F\n", {"2 A|B", "3 !a quote is never closed"}},
      {"Company_Name\nA\n", {"2 !the column company_name is missing"}},
      {"company_name,city,city\nA,B,C\n", {"2 !the column city is given twice"}},
      {"\"company_name\nA\n", {"1 !a quote is never closed"}},
      {"\x89PNG\0\0"s, {"1 !field 1 is not valid UTF-8"}},
  };
  for (const auto& [content, expected] : cases) EXPECT_EQ(describe(content), expected) << content;
}

class Import : public test::HomeTest {
 protected:
  test::Outcome import(std::string_view content, const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments = {"import", home.write("in.csv", content).string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return home.run(arguments);
  }

  static std::string companies(size_t count) {
    std::string content = "company_name,phone,email,city\n";
    for (size_t i = 0; i < count; ++i)
      content += fmt::format("Firm {0} Ltd,{0},{0}@x.org,Oslo\n", i);
    return content;
  }

  /// Each record of `companies` makes a contact with one of each detail and an organization.
  static constexpr test::ContactShape kCompanyShape{.organizations = 1};

  /// The numbers of rows in the six tables that a full record writes to.
  std::vector<std::string> table_sizes() {
    std::vector<std::string> sizes;
    // Organizations must stay first, since the kill test reads the number of stored records from
    // the front of the result.
    for (const char* table :
         {"organizations", "persons", "person_organizations", "phones", "emails", "addresses"}) {
      sizes.push_back(home.rows("SELECT COUNT(*) FROM "s + table).at(0));
    }
    return sizes;
  }
};

// Asks the index and the store the same 1000 random questions while both grow by the same
// organizations, so any difference in their matching rules shows up as a disagreement.
TEST_F(Import, TheIndexAnswersAsTheStoreDoes) {
  // A fixed seed repeats the same names and places on each run, so a disagreement can be
  // reproduced.
  std::mt19937 random(7);
  const auto pick = [&](const auto& choices) { return choices[random() % choices.size()]; };
  // Holds letters in both cases, inside and outside ASCII, and the characters %, _ and \, which
  // have a special meaning in SQL LIKE patterns and must match here as plain text.
  const std::vector<std::string> letters = {"a", "A", "b", "é", "É", "%", "_", "\\", " "};
  const std::vector<std::optional<std::string>> places = {std::nullopt, "Évry", "évry", "ab",
                                                          "aba"};
  const auto make = [&](size_t length) {
    Organization made{.id = Uuid::random(), .city = pick(places), .state = pick(places)};
    while (length-- > 0) made.name += pick(letters);
    return made;
  };

  OrganizationIndex index;
  db::Transaction transaction = must(home.db().begin());
  std::map<bool, int> answers;
  for (size_t i = 0; i < 1000; ++i) {
    // Wanted names have 1 to 5 letters and stored ones 8, so a wanted name can occur inside a
    // stored one.
    const Organization wanted = make(1 + i % 5);
    const bool found =
        !must(home.db().search_organizations_by_name(wanted.name, wanted.city, wanted.state))
             .empty();
    ASSERT_EQ(index.has_match(wanted), found) << wanted.name;
    ++answers[found];
    // Every fourth round stores one more, 250 in the end. The check comes first, so round 0 asks
    // an empty index and an empty store.
    if (i % 4 != 0) continue;
    const Organization stored = make(8);
    must(home.db().insert_organization(stored));
    index.add(stored);
  }
  // Agreement would prove little if nearly all answers were the same. An answer that never came up
  // counts as 0 here and fails the test.
  EXPECT_GT(std::min(answers[true], answers[false]), 100);
}

TEST_F(Import, StoresEveryColumnWhereItBelongs) {
  // The second record has only a name, and its email is a single space, which must not become an
  // email row. That is why the last three tables hold one row against two in the others.
  const test::Outcome outcome = import(
      "company_name,street,city,state,zip_code,phone,email,website,industry,external_id\n"
      " Éclair Co ,1 Main St,Boston,MA,02110, 555 ,a@x.org,x.org,Food,77\n"
      "Bare,,,,,, ,,,\n",
      {"--source", "fair"});
  EXPECT_EQ(outcome.out,
            "\nCreated 2 organizations, 2 contacts\n  with 1 phones, 1 emails, 1 websites\n");
  EXPECT_THAT(table_sizes(), ElementsAre("2", "2", "2", "1", "1", "1"));
  // The name loses its outer spaces and search_name is in lower case. The external_id column of
  // the file leaves external_ids null.
  EXPECT_THAT(
      home.rows("SELECT o.name, org_type, industry, website, o.city, o.state, relationship_type, "
                "l.is_current, l.is_primary, display_name, sort_name, search_name, person_type, "
                "external_ids IS NULL FROM organizations o "
                "JOIN person_organizations l ON organization_id = o.id "
                "JOIN persons p ON p.id = person_id WHERE o.city = 'Boston'"),
      ElementsAre("Éclair Co|business|Food|x.org|Boston|MA|representative|1|1|"
                  "Éclair Co|Éclair Co|éclair co|business|1"));
  // Unlike the name, the phone number keeps the spaces it had in the file.
  EXPECT_THAT(home.rows("SELECT phone_number, phone_type, email_address, email_type, street, city, "
                        "state, postal_code, address_type FROM phones "
                        "JOIN emails USING (person_id) JOIN addresses USING (person_id)"),
              ElementsAre(" 555 |work|a@x.org|work|1 Main St|Boston|MA|02110|work"));
}

TEST_F(Import, SkipsDuplicatesAndADryRunOnlyCounts) {
  import("company_name,city\nAcme Tools,Évry\nNowhere Inc,\n");
  // The second "Acme,Paris" repeats a record of the same file. A dry run stores nothing to compare
  // it with and counts it as new, giving 3 and 2; the real run skips it, giving 2 and 3.
  const std::string content =
      "company_name,city\nACME,évry\nAcme,Paris\nAcme,Paris\nNowhere Inc,Oslo\ntools,\n";
  const test::Outcome dry = import(content, {"--dry-run"});
  EXPECT_THAT(dry.err, StartsWith("Dry run: "));
  EXPECT_EQ(dry.out, "\nWould create 3 organizations, 3 contacts\nSkipped 2 duplicates\n");
  EXPECT_EQ(must(home.db().count_persons()), 2u);
  EXPECT_EQ(import(content).out, "\nCreated 2 organizations, 2 contacts\nSkipped 3 duplicates\n");
}

TEST_F(Import, ShowsProgressAndGoesOnAfterBadRecords) {
  const test::Outcome outcome = import(companies(248) + " ,,,\nshort\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err,
            "Importing: " + (home.path() / "in.csv").string() +
                "\n\r  1/250\r  101/250\r  201/250"
                "\nLine 250: validation error: company_name is required and cannot be empty\n"
                "\r  250/250\nLine 251: parse error: found 1 field, but the header row has 4\n\n");
  EXPECT_EQ(
      outcome.out,
      "\nCreated 248 organizations, 248 contacts\n  with 248 phones, 248 emails\nErrors: 2\n");
}

TEST_F(Import, FailsOnlyForAFileThatCannotBeRead) {
  // A missing file, a directory in place of a file, and no file at all. An empty file is no
  // failure: it ends with zero counts.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"import", "/no/such.csv"}, "File not found: /no/such.csv"},
      {{"import", home.path().string()}, "Failed to open CSV file"},
      {{"import"}, "No file selected"}};
  for (const auto& [arguments, message] : cases) {
    const test::Outcome outcome = home.run(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr(message));
  }
  EXPECT_EQ(import("").out, "\nCreated 0 organizations, 0 contacts\n");
}

TEST_F(Import, ARecordThatFailsLeavesNothingAndIsTakenNextTime) {
  // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so the import
  // itself has to remove what it already wrote for Firm 1.
  home.sql(
      "CREATE TRIGGER refuse BEFORE INSERT ON emails WHEN NEW.email_address = '1@x.org' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const test::Outcome outcome = import(companies(3));
  EXPECT_THAT(outcome.err, HasSubstr("\nLine 3: refused\n"));
  EXPECT_THAT(outcome.out, HasSubstr("Created 2 organizations"));
  EXPECT_THAT(table_sizes(), testing::Each("2"));

  home.sql("DROP TRIGGER refuse");
  // The two stored firms are now duplicates, and Firm 1 must not be taken for one because of its
  // failed attempt.
  EXPECT_THAT(import(companies(3)).out, HasSubstr("Created 1 organizations"));
  EXPECT_THAT(table_sizes(), testing::Each("3"));
}

TEST_F(Import, RecordsLostWithTheirBatchAreErrorsAndNoDuplicates) {
  // RAISE(ROLLBACK) ends the whole transaction, so records stored earlier in the same batch
  // disappear with the failing one.
  home.sql(
      "CREATE TRIGGER refuse BEFORE INSERT ON emails WHEN NEW.email_address = '1@x.org' "
      "BEGIN SELECT RAISE(ROLLBACK, 'disk is full'); END");
  const test::Outcome outcome = import(companies(2) + "Firm 0 Ltd,0,0@x.org,Oslo\n");
  EXPECT_THAT(outcome.err, HasSubstr("\nLine 3: disk is full\n"));
  EXPECT_THAT(outcome.out, HasSubstr("Created 1 organizations"));
  EXPECT_THAT(table_sizes(), testing::Each("1"));
}

TEST_F(Import, AfterAKillOnlyWholeRecordsRemainAndASecondRunCompletes) {
  constexpr size_t kRecords = 4000;
  const int rounds = test::kill_rounds();
  const std::string file = home.write("in.csv", companies(kRecords)).string();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    // Rows that refer to persons and organizations go first, so no reference is left dangling on
    // the way.
    home.sql(
        "DELETE FROM addresses; DELETE FROM emails; DELETE FROM phones;"
        "DELETE FROM person_organizations; DELETE FROM persons; DELETE FROM organizations");
    test::Terminal running = home.start({"import", file});
    if (round % 2 == 0) {
      // Held up for as long as a batch lasts, the import commits a part before it is killed.
      running.await_output(fmt::format(" 101/{}", kRecords)).signal(SIGSTOP);
      std::this_thread::sleep_for(std::chrono::seconds(1));
      running.signal(SIGCONT);
    }
    // Moves the kill to another place each round: record 1301, then 2601, 3901 and 1201. As 13 and
    // 40 share no factor, 40 rounds would reach every hundred once.
    const size_t hundreds = static_cast<size_t>(round + 1) * 13 % (kRecords / 100);
    running.await_output(fmt::format(" {}/{}", hundreds * 100 + 1, kRecords)).signal(SIGKILL);
    // The store is looked at once the process is gone, so nothing can still be writing to it.
    running.await_exit();

    EXPECT_THAT(test::store_faults(home, kCompanyShape), IsEmpty());
    // If 1300 records survived the kill, the second run must create 2700 and skip the rest.
    const size_t stored = std::stoul(table_sizes().front());
    EXPECT_THAT(home.run({"import", file}).out,
                HasSubstr(fmt::format("Created {} org", kRecords - stored)));
    EXPECT_THAT(table_sizes(), testing::Each(std::to_string(kRecords)));
  }
}

TEST_F(Import, AFullDiskIsReportedForEachLostRecordAndKeepsTheFileAndTheEarlierOnes) {
  constexpr size_t kRecords = 3000;
  import("company_name,phone,email,city\nEarly Ltd,1,e@x.org,Oslo\n");
  const std::filesystem::path store = must(Database::default_path());
  // The limit equals the present size of the store, taken after Early Ltd went in, so the file
  // cannot grow any further.
  home.limit_file_size(std::filesystem::file_size(store));
  const std::string file = home.write("in.csv", companies(kRecords)).string();
  const test::Outcome full = home.run({"import", file});

  // Whatever it managed to store, it says so, and every other record is an error.
  const size_t stored = std::stoul(home.rows("SELECT COUNT(*) FROM persons").at(0)) - 1;
  // Fails if the limit never took effect, as the checks below would then say nothing about a full
  // disk.
  EXPECT_LT(stored, kRecords);
  EXPECT_THAT(full.out, HasSubstr(fmt::format("Created {} organizations", stored)));
  EXPECT_THAT(full.out, HasSubstr(fmt::format("Errors: {}", kRecords - stored)));
  EXPECT_THAT(full.err,
              testing::ContainsRegex("\nLine [0-9]+: (database or disk is full|disk I/O error)\n"));
  EXPECT_THAT(test::store_faults(home, kCompanyShape), IsEmpty());
  EXPECT_THAT(home.rows("SELECT p.display_name, email_address FROM persons p JOIN emails e ON "
                        "e.person_id = p.id WHERE p.display_name LIKE 'Early%'"),
              ElementsAre("Early Ltd|e@x.org"));

  home.limit_file_size(std::nullopt);
  EXPECT_THAT(home.run({"import", file}).out,
              HasSubstr(fmt::format("Created {} organizations", kRecords - stored)));
  // The extra one is Early Ltd, which also has a phone, an email and a city and so one row in each
  // table.
  EXPECT_THAT(table_sizes(), testing::Each(std::to_string(kRecords + 1)));
}

TEST_F(Import, FromTheMenuIsADryRunUnlessTheUserSaysNo) {
  const std::string file = home.write("in.csv", companies(1)).string();
  test::Terminal screen = home.open_menu("Import");
  screen.await("select the CSV file?")
      .choose("Enter path")
      .await("CSV file path:")
      .type(file + "\r");
  // Escape at the question counts as yes: the run only reports, and no person is stored.
  screen.await("Dry run?").press("esc").await("Would create 1 organizations").await("[enter]");
  EXPECT_EQ(must(home.db().count_persons()), 0u);

  for (const char* dialog : {"zenity", "osascript"}) home.install_program(dialog, "echo " + file);
  test::Terminal again = home.open_menu("Import");
  again.await("select the CSV file?").choose("Browse for file").await("Dry run?").type("n\r");
  again.await("Created 1 organizations").await("[enter]");
}

}  // namespace
}  // namespace kinfolio::cli::import
