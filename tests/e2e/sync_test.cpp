/*
 * Runs the `sync mac` command against an address book written as JSON and compares its messages
 * and the resulting database rows with what that book should give. The fixture writes book.json
 * and points KINFOLIO_ADDRESS_BOOK at it, so the book must be written before the run that should
 * see it. A later book replaces the earlier one while the database stays, which is how tests stage
 * an import followed by an update. Some tests make a run fail or kill it halfway and check that no
 * contact mixes old and new details. The deletion functions are called directly and work on the
 * same book.
 */
#include <csignal>

#include "base/text.h"
#include "cli/photo/photo_utils.h"
#include "cli/sync/deletion.h"
#include "support/home.h"
#include "support/store_checks.h"

namespace kinfolio::cli::sync::macos {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// The empty email and the address with nothing but a postal code yield no rows; the other details
// cover labels in both the `_$!<...>!$_` form and plain text, and missing labels.
constexpr std::string_view kAnn = R"({
  "identifier": "A1:ABPerson", "given_name": "Ann", "family_name": "Lee", "nickname": "Annie",
  "organization_name": "Acme", "job_title": "Engineer", "birthday": {"month": 3, "day": 7},
  "emails": [{"value": ""}, {"label": "_$!<Work>!$_", "value": "w@example.org"},
             {"label": "_$!<Home>!$_", "value": "h@example.org"},
             {"label": "School", "value": "s@example.org"}, {"value": "n@example.org"}],
  "phones": [{"label": "iPhone", "value": "1"}, {"label": "_$!<HomeFAX>!$_", "value": "2"},
             {"label": "OtherFAX", "value": "3"}, {"label": "Pager", "value": "4"}, {"value": "5"}],
  "postal_addresses": [{"postal_code": "99999"},
                       {"label": "Work", "street": "1 Main St", "city": "Boston", "state": "MA",
                        "postal_code": "02110", "country": "US"}]})";
// An organization name alone is enough to create a person. A nickname alone is not, and neither is
// a contact without an identifier, so these two are the skipped ones.
constexpr std::string_view kOthers = R"(
  {"identifier": "O1", "organization_name": "Acme", "birthday": {"year": 1990, "month": 12, "day": 1}},
  {"identifier": "N1", "nickname": "Nameless"}, {"given_name": "No identifier"})";

/// Contacts whose given name and details all carry the number of the `edition`.
std::string numbered_contacts(int count, int edition) {
  // The identifier and family name do not depend on the edition, so a later edition updates the
  // same persons and their sort order stays put. Doubled braces come out of the format as single
  // ones.
  std::vector<std::string> contacts;
  for (int i = 0; i < count; ++i) {
    contacts.push_back(fmt::format(
        R"({{"identifier": "{0}", "given_name": "{1}", "family_name": "F{0}",
             "emails": [{{"value": "{1}"}}], "phones": [{{"value": "{1}"}}],
             "postal_addresses": [{{"city": "{1}"}}]}})",
        i, edition));
  }
  return text::join(contacts, ",");
}

class AddressBookSync : public test::HomeTest {
 protected:
  // `contacts` is the inside of the JSON array: an empty text gives an empty list, and a lone `{`
  // makes the whole book unreadable.
  void write_book(std::string_view contacts, std::string_view authorization = "authorized") {
    const std::string book =
        fmt::format(R"({{"authorization": "{}", "contacts": [{}]}})", authorization, contacts);
    home.set_env("KINFOLIO_ADDRESS_BOOK", home.write("book.json", book).string());
  }

  // The answer is meant for the photo question that follows the contacts. With the empty default
  // the input ends there, no photos are copied and the command still succeeds.
  test::Outcome sync(std::string_view answer = "") { return home.run({"sync", "mac"}, answer); }

  // Left joins keep a person who has lost a detail, and a person with two of a kind would appear
  // twice. A whole contact is therefore exactly one row with the same number throughout, such as
  // `2|2|2|2`.
  std::vector<std::string> editions() {
    return home.rows(
        "SELECT name_given, email_address, phone_number, city FROM persons p "
        "LEFT JOIN emails e ON e.person_id = p.id LEFT JOIN phones n ON n.person_id = p.id "
        "LEFT JOIN addresses a ON a.person_id = p.id ORDER BY sort_name");
  }
};

TEST_F(AddressBookSync, CreatesPersonsWithAllTheirDetails) {
  write_book(fmt::format("{},{}", kAnn, kOthers), "not_determined");
  const test::Outcome outcome = home.run({"sync", "Apple"});
  EXPECT_EQ(outcome.out,
            "Syncing contacts from macOS Contacts...\nRequesting access to Contacts...\n"
            "Found 4 contacts\n\nSync complete: 2 created, 0 updated, 2 skipped\n"
            "\nSync photos? [y/N/d(ry-run)]: ");
  EXPECT_EQ(outcome.err, "");

  EXPECT_THAT(home.rows("SELECT external_ids, name_middle IS NULL FROM persons ORDER BY 1"),
              ElementsAre(R"({"apple":"A1:ABPerson"}|1)", R"({"apple":"O1"}|1)"));
  EXPECT_THAT(home.rows("SELECT email_type, is_primary FROM emails ORDER BY rowid"),
              ElementsAre("work|1", "personal|0", "other|0", "personal|0"));
  // Sorting by number restores the order of the book, 1 to 5. A home fax counts as home, and a
  // phone without a label as mobile.
  EXPECT_THAT(home.rows("SELECT phone_type FROM phones ORDER BY phone_number"),
              ElementsAre("mobile", "home", "fax", "other", "mobile"));
  EXPECT_THAT(
      home.rows("SELECT street, city, state, postal_code, country, address_type FROM addresses"),
      ElementsAre("1 Main St|Boston|MA|02110|US|work"));
  // A birthday without a year is stored under year 0000 with year_known 0.
  EXPECT_THAT(home.rows("SELECT date, year_known FROM special_dates ORDER BY 1"),
              ElementsAre("0000-03-07|0", "1990-12-01|1"));
  // Both persons name Acme and share one organization row, while each has a link of its own below.
  EXPECT_THAT(home.rows("SELECT name FROM organizations"), ElementsAre("Acme"));
  EXPECT_THAT(
      home.rows("SELECT IFNULL(title, '-'), is_primary FROM person_organizations ORDER BY 1"),
      ElementsAre("-|1", "Engineer|1"));
}

TEST_F(AddressBookSync, AnUpdateReplacesNamesAndDetailsAndKeepsTheRest) {
  write_book(kAnn);
  sync();
  // The address book has no notes, so this text must survive the update, and it also lets the
  // query below find the updated person.
  home.sql("UPDATE persons SET notes = 'mine'");
  // To a LIKE pattern, the second identifier would be the first.
  write_book(R"({"identifier": "A1:ABPerson", "given_name": "Anne", "organization_name": "New",
                 "emails": [{"value": "new@example.org"}]},
                {"identifier": "A_:ABPerson", "given_name": "Bob", "organization_name": "Acme"})");
  EXPECT_THAT(sync().out, HasSubstr("1 created, 1 updated, 0 skipped"));
  EXPECT_THAT(
      home.rows("SELECT display_name, name_nickname IS NULL FROM persons WHERE notes = 'mine'"),
      ElementsAre("Anne|1"));
  EXPECT_THAT(home.rows("SELECT email_address FROM emails"), ElementsAre("new@example.org"));
  // The second book gives Ann no phones or addresses, so her old ones are removed rather than
  // kept.
  EXPECT_THAT(home.rows("SELECT id FROM phones UNION SELECT id FROM addresses"), IsEmpty());
  // Organizations and birthdays are not replaced by an update: `New` is never created, and the
  // date stays although the second book has none.
  EXPECT_THAT(home.rows("SELECT name FROM organizations"), ElementsAre("Acme"));
  EXPECT_THAT(home.rows("SELECT date FROM special_dates"), ElementsAre("0000-03-07"));
}

TEST_F(AddressBookSync, ADryRunOnlyLists) {
  write_book(kAnn);
  sync();
  write_book(fmt::format("{},{}", kAnn, kOthers));
  // Ann is already stored and would be updated. The two contacts that a real run would skip count
  // among the 4 found but are not listed. Answering `y` is refused, because the contacts just
  // listed were not stored.
  EXPECT_THAT(home.run({"sync", "mac", "--dry-run"}, "y\n").out,
              EndsWith("Found 4 contacts\n\n[DRY RUN] Would import the following contacts:\n\n"
                       "  [UPDATE] Ann Lee\n  [CREATE] Acme\n\nDry run complete.\n\n"
                       "Sync photos? [y/N/d(ry-run)]: Cannot sync photos during contact dry-run. "
                       "Use 'd' to preview photo sync.\n"));
  EXPECT_EQ(must(home.db().count_persons()), 1U);
}

TEST_F(AddressBookSync, CopiesPhotosWhenAsked) {
  using namespace std::string_view_literals;
  // The image contains NUL bytes, so the literal needs the `sv` suffix to carry its full length;
  // as a plain C string it would end at the first of them.
  home.write("dot.gif", "GIF89a\1\0\1\0\x80\0\0\0\0\0\xFF\xFF\xFF,\0\0\0\0\1\0\1\0\0\2\2D\1\0;"sv);
  home.write("junk.png", "no image");
  // The last two entries have an image but are not imported, one for want of an identifier and one
  // for want of a name. That leaves A as the only photo to copy.
  write_book(R"({"identifier": "A", "given_name": "Ann", "image_file": "dot.gif"},
                {"identifier": "B", "given_name": "Bob"}, {"image_file": "dot.gif"},
                {"identifier": "nameless", "image_file": "dot.gif"})");
  EXPECT_THAT(sync("n\n").out, EndsWith("]: "));
  EXPECT_THAT(sync("d\n").out, EndsWith("Photo sync dry run...\nDry run complete: 1 would sync, "
                                        "0 unchanged, 2 without photos\n"));
  // The dry run before this one stored nothing, or the photo would be reported as unchanged here.
  // A capital and a trailing blank are accepted in the answer.
  EXPECT_THAT(sync("Y \n").out, EndsWith("Syncing photos...\nPhoto sync complete: 1 synced, "
                                         "0 unchanged, 2 without photos\n"));
  EXPECT_TRUE(photo_utils::photo_exists(must(home.db().map_external_ids("apple")).at("A")));

  write_book(R"({"identifier": "A", "given_name": "Ann", "image_file": "dot.gif"},
                {"identifier": "B", "given_name": "Bob", "image_file": "junk.png"})");
  // A's photo is recognised as the one already stored. A file that is no image counts as a missing
  // photo and does not fail the run.
  EXPECT_THAT(sync("yes\n").out, EndsWith("0 synced, 1 unchanged, 1 without photos\n"));
}

TEST_F(AddressBookSync, TellsWhyItCannotStart) {
  EXPECT_THAT(home.run({"sync", "Google"}).err,
              HasSubstr("Unknown sync source: Google. Available: mac"));
  // `denied` and `restricted` lead to the same refusal, while `limited` is reported as unknown and
  // not treated as permission.
  const std::pair<const char*, const char*> refusals[] = {
      {"denied", "Access to Contacts denied.\n\nTo grant access:\n1. Open System Settings"},
      {"restricted", "Access to Contacts denied."},
      {"limited", "Unknown authorization status"}};
  for (const auto& [authorization, message] : refusals) {
    write_book(kAnn, authorization);
    const test::Outcome outcome = sync();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr(message));
  }
  write_book("{");
  EXPECT_THAT(sync().err, HasSubstr("Failed to fetch contacts: "));
  // An empty book is no error, so the message goes to standard output.
  write_book("");
  EXPECT_THAT(sync().out, EndsWith("No contacts found in macOS Contacts.\n"));
}

TEST_F(AddressBookSync, RunsFromTheMenuAndShowsProgress) {
  write_book(numbered_contacts(250, 1));
  test::Terminal screen = home.open_menu("Sync");
  screen.await("Sync complete: 250 created, 0 updated, 0 skipped").await("Sync photos?");
  // Progress appears at each full hundred, thus at 100 and 200 but not at 250. The blanks between
  // two carriage returns then wipe the line so that no remnant stays beside the summary.
  EXPECT_THAT(screen.output(), HasSubstr("\rProcessing... 100/250\rProcessing... 200/250\r" +
                                         std::string(34, ' ') + "\r"));
}

TEST_F(AddressBookSync, AFailureKeepsEarlierContactsAndLeavesTheFailedOneWhole) {
  write_book(numbered_contacts(3, 1));
  sync();
  // The trigger strikes at the phone of contact 1, when other parts of that contact may already be
  // rewritten. ABORT undoes only the refused statement, so taking back the rest of the contact is
  // up to the sync.
  home.sql(
      "CREATE TRIGGER refuse BEFORE INSERT ON phones WHEN NEW.person_id = "
      "(SELECT id FROM persons WHERE name_family = 'F1') BEGIN SELECT RAISE(ABORT, 'refused'); "
      "END");
  write_book(numbered_contacts(3, 2));
  const test::Outcome outcome = sync();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("refused"));
  EXPECT_THAT(outcome.out, Not(HasSubstr("Sync complete")));
  // Contact 0 was finished in edition 2, contact 1 failed and is entirely back at edition 1, and
  // contact 2 was not reached.
  EXPECT_THAT(editions(), ElementsAre("2|2|2|2", "1|1|1|1", "1|1|1|1"));
}

TEST_F(AddressBookSync, AfterAKillEveryContactIsWholeAndTheNextRunCompletes) {
  // Must exceed the highest kill point used below, which is 1300, so that each kill hits an import
  // still under way.
  constexpr int kContacts = 1500;
  const int rounds = test::kill_rounds();
  const auto whole = [](int edition) { return fmt::format("{0}|{0}|{0}|{0}", edition); };
  home.db();
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE(round);
    write_book(numbered_contacts(kContacts, round));
    test::Terminal screen = home.start({"sync", "mac"});
    // `round * 3 % 13` runs from 0 to 12, so the kill points lie between 100 and 1300: round 1
    // waits for 400, round 2 for 700, round 5 for 300. Since 3 and 13 share no factor, 13 rounds
    // in a row use each point once.
    screen.await_output(fmt::format("Processing... {}/", 100 * (1 + round * 3 % 13)));
    screen.signal(SIGKILL);
    // The process must be gone before the store is examined; SIGKILL leaves it no chance to tidy
    // up.
    screen.await_exit();
    EXPECT_THAT(test::store_faults(home), IsEmpty());
    const std::vector<std::string> found = editions();
    // Each round ends with a completed run, so contacts the killed run did not reach still have
    // the previous edition. In round 1 there is no previous edition, and those contacts are simply
    // absent.
    EXPECT_THAT(found, testing::Each(testing::AnyOf(whole(round - 1), whole(round))));
    // The contacts of the last run that completed are all still there.
    if (round > 1) {
      EXPECT_EQ(found.size(), size_t{kContacts});
    }

    EXPECT_EQ(sync().status, 0);
    EXPECT_EQ(editions(), std::vector(kContacts, whole(round)));
  }
}

TEST(AppleId, NeedsAnObjectOfTexts) {
  const auto id_in = [](const char* ids) { return get_apple_id({.external_ids = ids}); };
  EXPECT_EQ(id_in(R"({"other": "x", "apple": "A1"})"), "A1");
  // One value that is not text spoils the whole object, even under another key, as the last case
  // shows.
  for (const char* ids : {"{", "[]", "{}", R"({"apple": 1})", R"({"apple": "A1", "other": 1})"}) {
    EXPECT_EQ(id_in(ids), std::nullopt) << ids;
  }
}

TEST_F(AddressBookSync, DeletesContactsAndToleratesMissingOnes) {
  write_book(numbered_contacts(4, 1));
  const std::string before = home.read("book.json");
  // Deleting a contact that is already gone succeeds; only the batch tells how many were missing.
  must(delete_from_macos_contacts("gone"));
  EXPECT_EQ(must(delete_from_macos_contacts_batch({"gone", "too"})).not_found, 2U);
  EXPECT_EQ(home.read("book.json"), before);

  must(delete_from_macos_contacts("0"));
  // Contact 0 went with the call above, so it is the one not found, while 1 and 3 are removed.
  // Contact 2 remains as the only entry in the dry run below.
  const BatchDeletion counts = must(delete_from_macos_contacts_batch({"0", "1", "3"}));
  EXPECT_EQ(counts.removed, 2U);
  EXPECT_EQ(counts.not_found, 1U);
  EXPECT_THAT(home.run({"sync", "mac", "--dry-run"}).out, HasSubstr(":\n\n  [CREATE] 1 F2\n\n"));
}

TEST_F(AddressBookSync, ADeletionThatCannotHappenIsAnError) {
  write_book(kAnn, "not_determined");
  // Unlike a sync, a deletion does not ask for access when the status is undetermined. The error
  // comes even for an unknown identifier, so a lack of permission is not mistaken for a missing
  // contact.
  EXPECT_EQ(error_of(delete_from_macos_contacts("gone")),
            "Not authorized to modify macOS Contacts");
  EXPECT_EQ(error_of(delete_from_macos_contacts_batch({"gone"})),
            "Not authorized to modify macOS Contacts");
  // With nothing to delete, the missing permission does not matter.
  EXPECT_EQ(must(delete_from_macos_contacts_batch({})).removed, 0U);

  write_book("{");
  EXPECT_THAT(error_of(delete_from_macos_contacts("A1:ABPerson")),
              StartsWith("Failed to delete contact from macOS: "));
}

}  // namespace
}  // namespace kinfolio::cli::sync::macos
