/*
 * Splits typed queries, prints rows and cards into a page, and saves edits to a test database,
 * comparing the exact text or rows that result. The printing tests build their data in place. The
 * editing tests go through one helper, which loads Ann's detail, makes an edit from it, lets the
 * test change that edit and saves it against the detail first loaded.
 */
#include "base/text.h"
#include "cli/contacts/card.h"
#include "cli/contacts/contact_edit.h"
#include "cli/contacts/query.h"
#include "cli/contacts/table.h"

#include "support/home.h"

namespace kinfolio::cli {
namespace {

using list::ContactEdit;
using test::must;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(NaturalQuery, SplitsAtTheMarkerWords) {
  // The lists hold the words before a marker, after "in" and after "at". An "in" straight after
  // "at" is an ordinary word of that list. Lower-casing İ changes its byte length, so positions
  // found in a lower-cased copy would cut the last query wrongly.
  const std::pair<std::string, search::ParsedQuery> cases[] = {
      {"anna at acme in boston", {{"anna"}, {"boston"}, {"acme"}}},
      {"cafe in rome in italy", {{"cafe"}, {"rome", "italy"}, {}}},
      {"Bob IN Paris", {{"Bob"}, {"Paris"}, {}}},
      {"x at  y", {{"x"}, {}, {"y"}}},
      {"anna at in boston", {{"anna"}, {}, {"in", "boston"}}},
      {"İİİİ in İzmir", {{"İİİİ"}, {"İzmir"}, {}}},
  };
  for (const auto& [query, expected] : cases) {
    EXPECT_TRUE(search::is_natural_query(query)) << query;
    EXPECT_EQ(search::parse_natural_query(query), expected) << query;
  }
  // A marker must be a whole word with text on both sides; "gain insight" merely contains its
  // letters.
  for (const char* plain : {"gain insight", "anna in", "in boston", ""}) {
    EXPECT_FALSE(search::is_natural_query(plain)) << plain;
  }
}

TEST(ContactTable, ColumnsFollowTheTerminalWidth) {
  const ContactListRow row{.name = text::repeat("é", 31),
                           .phone = "555\n0100",
                           .location = "Llanfairpwllgwyngyll, Wales"};
  // Widths count characters, not the two bytes of é. At 80 columns the name gets 30, ellipsis
  // included; at 79 the location goes and the name gets 25. At 31, name and gap take 27, leaving 4
  // for "555…". At 20 the name is not cut further.
  const std::pair<size_t, std::string> cases[] = {
      {80, text::repeat("é", 29) + "…  555 0100" + std::string(22, ' ') + "Llanfairpwllgwyngyl…\n"},
      {79, text::repeat("é", 24) + "…  555 0100\n"},
      {31, text::repeat("é", 24) + "…  555…\n"},
      {20, text::repeat("é", 24) + "…  \n"},
  };
  for (const auto& [columns, expected] : cases) {
    ui::Page page;
    list::print_contact_row(page, row, columns, ui::Highlight::Off);
    EXPECT_EQ(page.bytes(), expected) << columns;
  }
}

class ContactCard : public test::HomeTest {
 protected:
  static std::string card(const ContactDetail& detail, const std::optional<LastMessage>& last = {},
                          const std::vector<Task>& tasks = {}) {
    ui::Page page;
    display::print_full_contact_with_tasks(page, detail, last, tasks);
    return page.bytes();
  }
};

TEST_F(ContactCard, ShowsEverySectionInOrder) {
  const ContactDetail detail{
      .person = {.display_name = "Ann Lee", .notes = "two\nlines", .ai_contact_allowed = false},
      .emails = {{.email_address = "ann@example.org"}},
      .phones = {{.phone_number = "555"}},
      .addresses = {{.city = "Boston", .state = "MA"}, {.street = "1 Main"}, {.state = "TX"}},
      .organizations = {{{.title = "CTO"}, {.name = "Acme"}}, {{}, {.name = "Club"}}}};
  const LastMessage last{.text = " See you\nsoon",
                         .date = *Timestamp::parse("2020-03-21T00:30:00Z"),
                         .is_from_me = true};
  // A task without a quadrant shows as Q4. The street-only address gets no line, and the message
  // is trimmed and cut at its line break.
  EXPECT_EQ(card(detail, last, {{.title = "Call", .quadrant = 1}, {.title = "Write"}, {}}),
            "Ann Lee\n\n  CTO at Acme\n  Club\n  ann@example.org\n  555\n  Boston, MA\n  TX\n"
            "  two\nlines\n  [AI contact: disabled]\n\n  [ ] Q1 Call\n  [ ] Q4 Write\n"
            "  ... +1 more\n\n  > Mar 21, 2020 at 12:30am \"See you\"\n");
  EXPECT_EQ(card({}), "(unnamed)\n\n");
}

TEST_F(ContactCard, CutsLongNotesAndDisarmsControlCharacters) {
  // Exactly 60 characters, which still fit. One more forces a cut, and no space is left before the
  // ellipsis.
  const std::string sixty = text::repeat("é", 58) + " x";
  EXPECT_THAT(card({.person = {.notes = sixty}}), HasSubstr(sixty + "\n"));
  EXPECT_THAT(card({.person = {.notes = sixty + "y"}}), HasSubstr(text::repeat("é", 58) + "…\n"));
  EXPECT_THAT(card({.person = {.display_name = "A\x1b[2J", .notes = "\x1b]0;x"}}),
              testing::Not(HasSubstr("\x1b")));
}

class ContactEditing : public test::HomeTest {
 protected:
  ContactDetail detail() { return must(home.db().get_contact_detail(ann)).value(); }

  // The change runs between reading the contact and saving it, so a test can also alter the
  // database in that gap.
  Result<bool> save(const std::function<void(ContactEdit&)>& change) {
    const ContactDetail before = detail();
    ContactEdit edit = ContactEdit::of(before);
    change(edit);
    return list::save_edit(home.db(), before, edit);
  }

  // The second sign in is_primary = title = 'CTO' compares, giving Acme 1 and Club 0. The start
  // date marks each row, showing later whether it was kept or made anew.
  void link_to_acme_and_club() {
    home.add_organization(ann, "Acme", "CTO");
    home.add_organization(ann, "Club", "Chair");
    home.sql(
        "UPDATE person_organizations SET is_primary = title = 'CTO', start_date = 'as ' || title");
  }

  std::vector<std::string> links() {
    return home.rows(
        "SELECT name, title, start_date, is_primary FROM person_organizations "
        "JOIN organizations o ON o.id = organization_id ORDER BY name");
  }

  std::vector<std::string> names() {
    return home.rows("SELECT display_name, sort_name, search_name FROM persons");
  }

  const Uuid ann = home.add_person("Ann", "Lee");
};

TEST_F(ContactEditing, TouchesOnlyTheLinkThatWasShown) {
  link_to_acme_and_club();
  must(save([](ContactEdit& edit) { edit.employment.title = "CEO"; }));
  EXPECT_THAT(links(), ElementsAre("Acme|CEO|as CTO|1", "Club|Chair|as Chair|0"));
  must(save([](ContactEdit& edit) { edit.employment.company = "Bolt"; }));
  EXPECT_THAT(links(), ElementsAre("Bolt|CEO|as CTO|1", "Club|Chair|as Chair|0"));
  must(save([](ContactEdit& edit) { edit.employment = {}; }));
  EXPECT_THAT(links(), ElementsAre("Club|Chair|as Chair|0"));
}

TEST_F(ContactEditing, ACompanyThatIsLinkedAlreadyTakesTheAnswers) {
  link_to_acme_and_club();
  // The Acme link goes, while Club's own row keeps its start date and takes the title and the
  // primary mark.
  must(save([](ContactEdit& edit) { edit.employment = {"Club", "Treasurer"}; }));
  EXPECT_THAT(links(), ElementsAre("Club|Treasurer|as Chair|1"));
}

TEST_F(ContactEditing, ABusinessKeepsItsNameUntilPartsReplaceIt) {
  // Without a given or family name there are no parts to build from, so Acme must stand. A
  // nickname reaches the search name alone, where Store replaces Shop.
  home.sql(
      "UPDATE persons SET name_given = NULL, name_family = NULL, display_name = 'Acme', "
      "sort_name = 'Acme', search_name = 'acme'");
  must(save([](ContactEdit& edit) { edit.person.name_order = NameOrder::Latin; }));
  EXPECT_THAT(names(), ElementsAre("Acme|Acme|acme"));
  must(save([](ContactEdit& edit) { edit.person.name_nickname = "Shop"; }));
  must(save([](ContactEdit& edit) { edit.person.name_nickname = "Store"; }));
  EXPECT_THAT(names(), ElementsAre("Acme|Acme|acme store"));
  must(save([](ContactEdit& edit) { edit.person.name_given = "Al"; }));
  EXPECT_THAT(names(), ElementsAre("Al|Al|al store"));
}

TEST_F(ContactEditing, AFailedWriteUndoesTheOthers) {
  home.add_phone(ann, "555");
  // Stops the phone update alone, so the name and company changes of the same save must be undone
  // with it.
  home.sql("CREATE TRIGGER no BEFORE UPDATE ON phones BEGIN SELECT RAISE(ABORT, 'no'); END");
  const ContactDetail before = detail();
  EXPECT_FALSE(save([](ContactEdit& edit) {
    edit.person.name_given = "Anna";
    edit.employment.company = "Acme";
    edit.phones[0].phone_number = "556";
  }));
  EXPECT_EQ(detail(), before);
}

TEST_F(ContactEditing, RespectsWhatAnotherProgramDidMeanwhile) {
  // The flag changes after the edit was loaded. Writing the whole person back would restore the
  // old value.
  must(save([&](ContactEdit& edit) {
    edit.person.name_given = "Anna";
    home.sql("UPDATE persons SET ai_contact_allowed = 0");
  }));
  EXPECT_THAT(home.rows("SELECT display_name, ai_contact_allowed FROM persons"),
              ElementsAre("Anna Lee|0"));

  const Result<bool> saved = save([&](ContactEdit& edit) {
    edit.person.notes = "late";
    home.sql("DELETE FROM persons");
  });
  EXPECT_THAT(test::error_of(saved), HasSubstr("no longer exists"));
}

}  // namespace
}  // namespace kinfolio::cli
