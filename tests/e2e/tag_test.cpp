/*
 * Runs the `tag` command and compares the complete text it prints, with a look into the database
 * where contacts must be kept or deleted. The fixture expects status 0 from each run, so an
 * unknown tag and a cancelled deletion count as successes with a message. Contacts are put into
 * the store directly.
 */
#include "support/home.h"

namespace kinfolio {
namespace {

using test::must;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

class TagCommand : public test::HomeTest {
 protected:
  std::string tag(std::vector<std::string> arguments, std::string_view input = "") const {
    arguments.insert(arguments.begin(), "tag");
    const test::Outcome outcome = home.run(arguments, input);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
  }
};

TEST_F(TagCommand, TagsBusinessesListsThemAndRemovesTheTag) {
  EXPECT_EQ(tag({"list"}), "No tags defined.\n");
  home.tag(home.add_person("Ann", "Lee"), "Friends");
  home.add_person("Shop", "Corner");
  home.add_person("Closed", "Down");
  // The closed business is inactive and has no display name, yet it is tagged, counted and listed
  // as `(unnamed)`.
  home.sql(
      "UPDATE persons SET person_type = 'business' WHERE name_given <> 'Ann';"
      "UPDATE persons SET is_active = 0, display_name = NULL WHERE name_given = 'Closed'");

  // The second round finds both already tagged: the message counts matching contacts, and the list
  // below still says 2.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(tag({"tag-business", "biz"}), "Tagged 2 business contacts with 'biz'\n");
  }
  EXPECT_EQ(tag({"list"}), "Tags:\n  Friends (1 contacts)\n  biz (2 contacts)\n");
  EXPECT_EQ(tag({"show", "biz"}), "Contacts with tag 'biz' (2):\n  Shop Corner\n  (unnamed)\n");
  EXPECT_EQ(tag({"show", "BIZ"}), "No contacts with tag 'BIZ'\n");
  EXPECT_EQ(tag({"remove", "biz"}), "Removed tag 'biz' (contacts kept)\n");
  EXPECT_EQ(tag({"remove", "biz"}), "Tag 'biz' not found\n");
  EXPECT_THAT(home.rows("SELECT COUNT(*) FROM persons"), ElementsAre("3"));
}

TEST_F(TagCommand, ShowsTwentyNamesAndCountsTheRest) {
  // The commit must come before the command runs, which could not see the contacts otherwise.
  // Padding the numbers to two digits makes the order by name equal to the numeric one.
  db::Transaction transaction = must(home.db().begin());
  for (int i = 1; i <= 22; ++i) home.tag(home.add_person("No.", fmt::format("{:02}", i)), "many");
  must(transaction.commit());
  const std::string shown = tag({"show", "many"});
  EXPECT_THAT(shown, StartsWith("Contacts with tag 'many' (22):\n  No. 01\n"));
  EXPECT_THAT(shown, EndsWith("  No. 20\n  ... and 2 more\n"));
}

TEST_F(TagCommand, DeletesTheTaggedOnlyAfterAPlainYes) {
  home.tag(home.add_person("Ann", "Lee"), "old");
  home.add_person("Bob", "Ash");
  const std::string question =
      "This will DELETE 1 contacts with tag 'old'. Type 'yes' to confirm:\n";
  // Only the first line counts, so a `yes` after `no` comes too late. Case matters, but
  // surrounding blanks do not.
  for (const char* answer : {"", "\n", "y\n", "YES\n", "no\nyes\n"}) {
    EXPECT_EQ(tag({"delete-tagged", "old"}, answer), question + "Cancelled.\n");
  }
  EXPECT_EQ(tag({"delete-tagged", "old"}, " yes \n"), question + "Deleted 1 contacts.\n");
  EXPECT_THAT(home.rows("SELECT name_given FROM persons"), ElementsAre("Bob"));
  EXPECT_EQ(tag({"delete-tagged", "old"}), "No contacts with tag 'old'\n");
  // The tag itself outlives its contacts.
  EXPECT_EQ(tag({"list"}), "Tags:\n  old (0 contacts)\n");
}

}  // namespace
}  // namespace kinfolio
