/*
 * Tests the screens and commands for contacts: the list, the card browser, search, the detail
 * screen, the edit form, adding, and the menu items that lead to them. The tests share a fixture
 * of three people who differ in what they lack, so a filter can be recognised by whom it finds.
 * Commands that run into a pipe are checked by their output and status, the others by typing keys
 * and awaiting text. Changes are then read back from the database, at times also from a fake
 * address book.
 */
#include "base/text.h"
#include "cli/photo/photo_utils.h"

#include "support/home.h"
#include "support/messages_fixture.h"

namespace kinfolio {
namespace {

using test::must;
using test::Outcome;
using test::Terminal;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using Arguments = std::vector<std::string>;

/// Enter at so many questions: it keeps a text, and takes the first option of a list.
std::string skip(size_t questions) { return text::repeat("\r", questions); }

/// Three contacts, in the order of their sort names.
class ThreeContacts : public test::HomeTest {
 protected:
  // Ann has an email but no phone, Bob a phone but no email, and Cy has neither. The filters for
  // missing data count on this. The three ids are ready here although they are declared further
  // down, since member initialisers run before the constructor's body.
  ThreeContacts() {
    home.add_email(ann, "ann@example.org");
    home.add_address(ann, "New York", "NY");
    home.add_organization(ann, "Acme", "CTO");
    home.add_phone(bob, "555-0100");
    home.add_address(bob, "Boston", "MA");
  }

  std::vector<std::string> stored_names() {
    return home.rows("SELECT display_name FROM persons ORDER BY sort_name");
  }

  /// Makes Ann a contact of the system's address book.
  void put_ann_in_address_book(const std::string& authorization) {
    const auto book = home.write("book.json", R"({"authorization": ")" + authorization +
                                                  R"(", "contacts": [{"identifier": "A1"}]})");
    home.set_env("KINFOLIO_ADDRESS_BOOK", book.string());
    home.sql(R"(UPDATE persons SET external_ids = '{"apple":"A1"}' WHERE name_given = 'Ann')");
  }

  // Returns as soon as the answer is typed, so the caller has to await the result. In the browser
  // and in a search review an undo is offered first; the tests there type an x, which is not the u
  // for undo, to move on without waiting.
  static Terminal& confirm_deletion(Terminal& screen, const std::string& name) {
    return screen.press("d").await("Delete \"" + name + "\"?").type("y\r");
  }

  const Uuid ann = home.add_person("Ann", "Lee");
  const Uuid bob = home.add_person("Bob", "Moss");
  const Uuid cy = home.add_person("Cy", "Nash");
};

// The empty classes give each group of tests its own suite name with the same three people.
class ListCommand : public ThreeContacts {};
class ContactBrowser : public ThreeContacts {};
class ContactSearch : public ThreeContacts {};
class DetailScreen : public ThreeContacts {};
class EditForm : public ThreeContacts {};
class AddCommand : public ThreeContacts {};
class ContactMenuItems : public ThreeContacts {};

// Without a terminal the list is printed as plain text; on a terminal the same command opens the
// table of the browser.
TEST_F(ListCommand, PrintsThePlainTableIntoAPipe) {
  EXPECT_EQ(home.run({"list"}).out,
            "Contacts (3 total)\n\n"
            "NAME                            EMAIL/PHONE                   LOCATION\n"
            "Ann Lee                         ann@example.org               New York, NY\n"
            "Bob Moss                        555-0100                      Boston, MA\n"
            "Cy Nash                                                       \n");
  home.sql("DELETE FROM persons");
  EXPECT_EQ(home.run({"list"}).out, "No contacts.\n");
}

TEST_F(ListCommand, SortsAndPages) {
  // Gives Bob the oldest creation time, so that sorting by it puts him first.
  home.sql("UPDATE persons SET created_at = '2000-01-01T00:00:00+00:00' WHERE name_given = 'Bob'");
  // "DESC" works in any case, but the unknown words "descending" and "shoe" fall back to ascending
  // names. Page 0 is read as page 1, and --all overrides the limit. In the last case 65536 entries
  // on each of 65536 earlier pages make an offset of 2 to the power of 32, which would wrap to 0
  // in 32 bits and show the first page.
  const std::pair<Arguments, std::string> cases[] = {
      {{"list", "--order", "DESC"}, "CBA"},
      {{"list", "--order", "descending", "--sort", "shoe"}, "ABC"},
      {{"list", "--sort", "Created", "--limit", "1"}, "B"},
      {{"list", "--limit", "2", "--page", "2"}, "C"},
      {{"list", "--limit", "2", "--page", "0"}, "AB"},
      {{"list", "--limit", "2", "--all"}, "ABC"},
      {{"list", "--limit", "65536", "--page", "65537"}, ""},
  };
  for (const auto& [arguments, expected] : cases) {
    const std::string out = home.run(arguments).out;
    // The lines are views into the output, which therefore has to stay in a variable of its own.
    const std::vector<std::string_view> lines = text::split_lines(out);
    ASSERT_GE(lines.size(), 3U);
    std::string initials;
    // The title, a blank line and the column heads come first, so the contacts start at index 3.
    for (size_t i = 3; i < lines.size(); ++i) initials += lines[i].front();
    EXPECT_EQ(initials, expected) << text::join(arguments, " ");
  }
}

TEST_F(ContactBrowser, MovesThroughCardsAndOpensTasksAndHelp) {
  for (int i = 0; i < 5; ++i) {
    Task task = Task::create("Call");
    task.person_id = bob;
    must(home.db().insert_task(task));
  }
  Terminal screen = home.start({"browse"});
  screen.await("CTO at Acme").await("1/3 [e]dit [m]sg [n]ote [t]ask [d]el [v]iew | [?]:");
  // Left on the first card does nothing, and Enter moves to the next one.
  screen.press("left").press("enter").await("2/3").await("[t]ask (3)").await("... +1 more");
  screen.press("?").await("Toggle card/table view").press("x").await("2/3");
  // The j on the last card must stay there: had it wrapped around to the first, the k after it
  // would not lead to 2/3.
  screen.press("G").await("3/3").press("j").press("k").await("2/3").press("g").await("1/3");
  screen.press("t").await_gone("CTO at Acme").press("q").await("CTO at Acme");
  EXPECT_EQ(screen.press("q").await_exit(), 0);
}

TEST_F(ContactBrowser, TableScrollsByPagesAndSurvivesATinyTerminal) {
  // Adds Z10 to Z29, which makes 23 contacts with the three of the fixture.
  for (int i = 10; i < 30; ++i) home.add_person("Zed", "Z" + std::to_string(i));
  Terminal screen = home.start({"list"}, {.columns = 90, .rows = 10});
  screen.await("1/23 [↑↓] [g/G] [enter] [v]iew | [?] [q] [Q]uit");
  // In ten rows a page is six entries long, so one page down leads from entry 1 to entry 7, which
  // is Z13 after Ann, Bob, Cy and Z10 to Z12.
  screen.press("pagedown").await("7/23").await("Zed Z13").await_gone("Ann Lee");
  screen.press("enter").await("7/23 [e]dit").press("v").await("Zed Z15").await_gone("Cy Nash");
  // The cursor still has to reach the end in a window this small, and the larger window after it
  // must fill up again from the top.
  screen.resize({.columns = 20, .rows = 5}).press("end").await("23/23");
  screen.resize({}).await("Ann Lee").press("pageup").await("1/23 [↑↓]").await("ann@example.org");
  EXPECT_EQ(screen.press("Q").await_exit(), 0);
}

TEST_F(ContactBrowser, OptionsChooseTheContacts) {
  home.tag(cy, "club");
  // Filters are not combined. With all three given, the missing email decides and finds Bob and
  // Cy; a search likewise wins over a tag, for Bob is not in the club. The words of a search may
  // come in any order.
  const std::tuple<Arguments, std::string, std::string> cases[] = {
      {{"browse", "--missing-phone", "--missing-email", "--tag", "club"}, "Bob Moss", "1/2"},
      {{"browse", "--missing-phone"}, "Ann Lee", "1/2"},
      {{"browse", "--search", " moss  bob", "--tag", "club"}, "Bob Moss", "1/1"},
      {{"browse", "--tag", "club"}, "Cy Nash", "1/1"},
      {{"list", "--all", "--review", "--order", "desc"}, "Cy Nash", "1/3 [e]dit"},
  };
  for (const auto& [arguments, name, position] : cases) {
    home.start(arguments).await(name).await(position);
  }
  EXPECT_EQ(home.run({"browse", "--tag", "nobody"}).out, "No contacts to browse.\n");
}

TEST_F(ContactBrowser, PicksATagWhateverItsName) {
  const Outcome none = home.run({"browse", "--tag"});
  EXPECT_EQ(none.status, 1);
  EXPECT_THAT(none.err, HasSubstr("No tags defined. Use"));

  home.tag(ann, "club");
  home.tag(cy, "club (old)");
  Terminal screen = home.start({"browse", "--tag"});
  // The tag's own name ends in parentheses, just like the count that the list adds behind it, so
  // the choice must not be cut at the first parenthesis.
  screen.await("Select a tag:").choose("club (old) (1 contacts)").await("Cy Nash");
  screen.press("v").await("1/1 [↑↓]").await("Cy Nash");
  EXPECT_THAT(screen.text(), Not(HasSubstr("Ann Lee")));
  EXPECT_EQ(home.start({"browse", "--tag"}).await("Select a tag:").press("esc").await_exit(), 1);
}

TEST_F(ContactBrowser, UndoBringsBackTheWholeContact) {
  home.tag(ann, "friends");
  const auto before = must(home.db().get_contact_detail(ann));
  Terminal screen = home.start({"browse"});
  // The u is typed along with the answer, so it is already waiting when the undo is offered.
  screen.await("1/3").press("d").await("Delete \"Ann Lee\"?").type("y\ru");
  screen.await_output("Deleted \"Ann Lee\" - press [u] to undo (5s)").await_output("Restored.");
  screen.await_gone("Delete").await("1/3");
  // Compares the whole contact, including the tag, the email, the address and the job, and not
  // just the name.
  EXPECT_EQ(must(home.db().get_contact_detail(ann)), before);
}

TEST_F(ContactBrowser, DeletingShowsANeighbourUntilNobodyIsLeft) {
  Terminal screen = home.start({"browse"});
  screen.await("1/3").press("j").await("2/3");
  // Deleted contacts keep their place, so the total stays at three. After Bob the browser goes on
  // to Cy, and after Cy, the last one, it goes back to Ann.
  confirm_deletion(screen, "Bob Moss").type("x").await("3/3");
  screen.press("v").await("(deleted)").press("v").await("3/3 [e]dit");
  confirm_deletion(screen, "Cy Nash").type("x").await("1/3");
  confirm_deletion(screen, "Ann Lee").type("x").await("No contacts to browse.");
  EXPECT_EQ(screen.await_exit(), 0);
  EXPECT_THAT(stored_names(), IsEmpty());
}

TEST_F(ContactBrowser, NoKeepsTheContactAndEscIsAnError) {
  Terminal screen = home.start({"browse"});
  // Enter alone means no. Esc at the same question ends the whole program with an error, but
  // without deleting anyone.
  screen.await("1/3").press("d").await("Delete").press("enter").await_gone("Delete");
  screen.press("d").await("Delete").press("esc").await("Operation was canceled by the user");
  EXPECT_EQ(screen.await_exit(), 1);
  EXPECT_EQ(stored_names().size(), 3U);
}

TEST_F(ContactBrowser, AContactThatVanishedOnlyCausesARedraw) {
  Terminal screen = home.start({"browse"});
  screen.await("1/3");
  // Ann is deleted behind the browser's back. The e must then move on to Bob without asking the
  // form's first question.
  must(home.db().delete_person(ann));
  screen.press("e").await("2/3");
  EXPECT_THAT(screen.output(), Not(HasSubstr("first")));
}

TEST_F(ContactBrowser, EndsWithAnErrorWithoutATerminal) {
  for (const Arguments& arguments : {Arguments{"browse"}, {"search", "ann"}, {"show", "ann"}}) {
    const Outcome outcome = home.run(arguments);
    EXPECT_EQ(outcome.status, 1) << arguments[0];
    EXPECT_THAT(outcome.err, HasSubstr("Error: "));
  }
}

TEST_F(ContactSearch, TheQueryChoosesTheSearch) {
  // A # or @ before the query wins over --field, and --missing wins over the query. The words "at"
  // and "in" are markers in any case, also when no command is given: Ann, at Acme, in a city with
  // "york".
  const std::tuple<Arguments, std::string, std::string> cases[] = {
      {{"search", "# new york", "--field", "name"}, "Ann Lee", "1/1"},
      {{"search", "@moss", "--field", "city"}, "Bob Moss", "1/1"},
      {{"search", "ma", "--field", "state"}, "Bob Moss", "1/1"},
      {{"ann", "AT", "acme", "in", "york"}, "Ann Lee", "1/1"},
      {{"search", "email:missing"}, "Bob Moss", "1/2"},
      {{"search", "phone:missing"}, "Ann Lee", "1/2"},
      {{"search", "ann", "--missing", "Contact"}, "Cy Nash", "1/1"},
  };
  for (const auto& [arguments, name, position] : cases) {
    home.start(arguments).await(name).await(position);
  }
}

TEST_F(ContactSearch, SaysWhyThereIsNothingToReview) {
  // Cy was the one person without any contact data, so --missing contact now finds nobody.
  home.add_phone(cy, "555-0101");
  // The keyword email:missing works in small letters only; with a capital it is searched for as
  // text. Choosing a field also turns "at" into an ordinary word.
  const std::pair<Arguments, std::string> cases[] = {
      {{"search", "  "}, "No query.\n"},
      {{"search", "@ "}, "No query.\n"},
      {{"search", "Email:missing"}, "No matches.\n"},
      {{"search", "MOSS", "--case-sensitive"}, "No matches.\n"},
      {{"search", "ann at acme", "--field", "name"}, "No matches.\n"},
      {{"search", "--missing", "contact"}, "All contacts have contact info.\n"},
  };
  for (const auto& [arguments, expected] : cases) EXPECT_EQ(home.run(arguments).out, expected);
  EXPECT_EQ(home.run({"search", "--missing", "Fax"}).err,
            "Error: Invalid --missing value: \"Fax\". Use \"phone\", \"email\", or \"contact\".\n");
}

TEST_F(ContactSearch, ReviewMovesOnAfterANoteAndSkipsWhoIsGone) {
  home.sql("UPDATE persons SET notes = 'met'");
  Terminal screen = home.start({"met"});
  // The k on the first contact has nowhere to go, so the review stays with Ann.
  screen.await("1/3 [e]dit [m]sg [n]ote [t]ask [d]el | [?] [q]:").press("k");
  must(home.db().delete_person(bob));
  // Saving the note moves on by itself. Bob is gone by now, so the next one is Cy at 3/3, and the
  // closing line still counts three contacts.
  screen.press("n").await("notes [met] (- clears):").type("likes tea\r").await("3/3");
  screen.press("enter").await("Reviewed 3 contacts.");
  EXPECT_EQ(screen.await_exit(), 0);
  EXPECT_THAT(home.rows("SELECT notes FROM persons ORDER BY sort_name"),
              ElementsAre("likes tea", "met"));
}

TEST_F(ContactSearch, ReviewDeletesInTheAddressBookToo) {
  put_ann_in_address_book("authorized");
  Terminal screen = home.start({"search", "ann"});
  confirm_deletion(screen.await("1/1"), "Ann Lee").type("x").await("Reviewed 1 contacts.");
  EXPECT_THAT(screen.output(), HasSubstr("Deleted from macOS Contacts"));
  EXPECT_THAT(home.read("book.json"), Not(HasSubstr("A1")));
  EXPECT_THAT(stored_names(), ElementsAre("Bob Moss", "Cy Nash"));
}

TEST_F(DetailScreen, FindsByIdentifierOrSaysWhyNot) {
  // The blank before the identifier must be ignored.
  home.start({"show", " " + bob.to_string()})
      .await("555-0100")
      .await("[e]dit [n]ote [m]sg [t]ask [d]el [q]/esc [Q]uit:");
  const std::string nobody = Uuid::random().to_string();
  EXPECT_EQ(home.run({"show", nobody}).out, "No contact found with ID: " + nobody + "\n");
  // Both words have to fit the same person. Ann and Bob match one each, so neither is found.
  EXPECT_EQ(home.run({"show", "ann moss"}).out, "No matches.\n");
  EXPECT_EQ(home.run({"show", " "}).err, "Error: Identifier cannot be empty.\n");
}

TEST_F(DetailScreen, ShowsTheLastMessageAndOpensTheThread) {
  test::MessagesFixture messages{home.path()};
  const Timestamp noon = *Timestamp::parse("2020-03-21T12:00:00Z");
  // The earlier message is absent from the detail screen, which quotes the latest one, so "Lunch?"
  // proves that the thread has been opened.
  messages.add({.handle = "ann@example.org", .text = "Lunch?", .date = noon.plus_seconds(-60)});
  messages.add({.handle = "ann@example.org", .text = "Gladly", .date = noon, .is_from_me = true});
  Terminal screen = home.start({"show", "ann"});
  // The mark before the date stands for a message sent by the user. Noon UTC is shown as 12:00pm,
  // so the test relies on running in UTC.
  screen.await("> Mar 21, 2020 at 12:00pm \"Gladly\"").press("m").await("Lunch?");
  screen.press("q").await("CTO at Acme");
}

TEST_F(DetailScreen, DeletesTheSecondOfTwoNamesakesWhenThatWasChosen) {
  home.add_person("Cy", "Nash");
  // Looks up which of the two namesakes the search lists first. The test chooses the other one, so
  // this id must be the one that remains.
  const Uuid first = must(home.db().search_persons_multi({"nash"}, Case::Ignore, 2)).front().id;
  Terminal screen = home.start({"show", "nash"});
  screen.await("Select:").press("down").press("enter").await("[d]el");
  confirm_deletion(screen, "Cy Nash").await("Deleted: Cy Nash");
  EXPECT_EQ(screen.await_exit(), 0);
  EXPECT_THAT(home.rows("SELECT id FROM persons WHERE name_given = 'Cy'"),
              ElementsAre(first.to_string()));
}

TEST_F(DetailScreen, TheAddressBooksRefusalIsOnlyAWarning) {
  put_ann_in_address_book("denied");
  Terminal screen = home.start({"show", "ann"});
  // The refusal by the address book does not stop the deletion from the database.
  confirm_deletion(screen.await("[d]el"), "Ann Lee").await("Deleted: Ann Lee");
  EXPECT_THAT(screen.output(), HasSubstr("Warning: Could not delete from macOS Contacts: "));
  EXPECT_THAT(stored_names(), ElementsAre("Bob Moss", "Cy Nash"));
}

TEST_F(EditForm, StoresEveryKindOfAnswer) {
  home.add_phone(ann, "555-0199");
  Terminal screen = home.start({"show", "ann"});
  // Six Enters keep the remaining parts of the name. The next two questions are lists, answered by
  // choosing an option.
  screen.await("[e]dit").press("e").await("first [Ann] (- clears):").type("Anna\r" + skip(6));
  screen.await("name order [Western (Given Family)]:").choose("Eastern");
  screen.await("contact type [Personal]:").choose("Prospect");
  screen.await("company [Acme]").type("\rCEO\rBoard\r");
  screen.await("email personal [ann@example.org]").type("anna@example.org\r");
  screen.await("phone mobile [555-0199]").type("555-0198\r");
  // The dash clears the state, which is why the card shows "Albany" alone. The street is not on
  // the card and is checked in the database below.
  screen.await("--- Address (home) ---").type("1 Main St\rAlbany\r-\r\r\r");
  // Esc at the photo question skips just the photo, while at a text question it cancels the whole
  // form.
  screen.await("notes:").type("likes tea\r").await("photo [no photo]:").press("esc");
  screen.await("allow AI contact [allowed]:").choose("Don't allow").await_output("Saved.");
  screen.await(
      "Lee Anna\n\n  CEO at Acme\n  anna@example.org\n  555-0198\n  Albany\n  likes tea\n"
      "  [AI contact: disabled]");
  const ContactDetail stored = must(home.db().get_contact_detail(ann)).value();
  EXPECT_EQ(stored.person.person_type, PersonType::Prospect);
  EXPECT_EQ(stored.organizations.at(0).link.department, "Board");
  EXPECT_EQ(stored.addresses.at(0).street, "1 Main St");
}

TEST_F(EditForm, StoresNothingWhenCancelledOrUnchanged) {
  const auto before = must(home.db().get_contact_detail(ann));
  Terminal screen = home.start({"show", "ann"});
  // Seventeen answers lead to the country: 7 for the name, 1 each for name order and type, 3 for
  // the company, 1 for the email and 4 for the address. Esc then discards them all, the new first
  // name included.
  screen.await("[e]dit").type("eAnna\r" + skip(16)).await("country:").press("esc");
  // The bad address is reported but not asked for again; the old one is kept. Eight Enters finish
  // the form: 5 for the address and 1 each for notes, photo and AI contact. As nothing has
  // changed, nothing is saved.
  screen.await_output("Cancelled.").type("e" + skip(12) + "no-at-sign\r" + skip(8) + "q");
  EXPECT_EQ(screen.await_exit(), 0);
  EXPECT_THAT(screen.output(), HasSubstr("Invalid email format"));
  EXPECT_THAT(screen.output(), Not(HasSubstr("Saved.")));
  EXPECT_EQ(must(home.db().get_contact_detail(ann)), before);
}

TEST_F(EditForm, ADashRemovesAnAddressOrNumberAltogether) {
  home.add_email(cy, "cy@example.org");
  home.add_email(cy, "cy@example.com");
  home.add_phone(cy, "555-0101");
  Terminal screen = home.start({"show", "nash"});
  // After the twelve questions on name, type and company come the two emails and the phone. The
  // dashes remove the first email and the phone, and three Enters answer notes, photo and AI
  // contact.
  screen.await("[e]dit").type("e" + skip(12) + "-\r\r-\r" + skip(3)).await_output("Saved.");
  EXPECT_THAT(must(home.db().get_phones_for_person(cy)), IsEmpty());
  const std::vector<Email> emails = must(home.db().get_emails_for_person(cy));
  ASSERT_EQ(emails.size(), 1U);
  EXPECT_EQ(emails[0].email_address, "cy@example.com");
  // The address that is left must be the primary one.
  EXPECT_TRUE(emails[0].is_primary);
}

TEST_F(EditForm, AddsAndClearsThePhoto) {
  using namespace std::string_view_literals;
  const auto file = home.write("cy.gif", "damaged");
  // Puts programs with the names of the file dialogs on Linux and macOS in place; both simply
  // print the path of the picture.
  for (const char* dialog : {"zenity", "osascript"}) {
    home.install_program(dialog, "echo '" + file.string() + "'");
  }
  Terminal screen = home.start({"show", "nash"});
  const auto answer_photo_question = [&](std::string_view option, std::string_view result) {
    // Cy has no email, phone or address to ask about, so the photo comes right after the twelve
    // fixed questions and the notes.
    screen.await("[e]dit").type("e" + skip(13)).await("photo [").choose(option).await(result);
    screen.press("enter").await_gone("allow AI contact");
  };
  answer_photo_question("Add photo", "Failed to save photo: Invalid image file");
  // The picture contains zero bytes. The sv suffix keeps its full length, whereas a plain string
  // would end at the first of them.
  home.write("cy.gif", "GIF89a\1\0\1\0\x80\0\0\xff\0\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;"sv);
  answer_photo_question("Add photo", "Photo added.");
  // Half blocks are the characters with which the photo is drawn on the card.
  screen.await("▀");
  answer_photo_question("Clear photo", "Photo cleared.");
  EXPECT_FALSE(cli::photo_utils::photo_exists(cy));
}

TEST_F(AddCommand, StoresEveryOption) {
  EXPECT_EQ(home.run({"add", "-f", "Di", "-l", "Orr", "-e", "di@example.org", "-p", "(555) 1", "-c",
                      "Acme", "-t", "CFO", "-n", "new"})
                .out,
            "\nCreated: Di Orr\n");
  home.start({"show", "di orr"}).await("CFO at Acme\n  di@example.org\n  (555) 1\n  new");
}

TEST_F(AddCommand, StoresNothingWhenItFails) {
  // Lets the command fail at the phone, after its checks have passed. The count at the end shows
  // that no person without a phone is left behind.
  home.sql("CREATE TRIGGER no BEFORE INSERT ON phones BEGIN SELECT RAISE(ABORT, 'no phones'); END");
  // A missing name is reported before a bad email.
  const std::pair<Arguments, std::string> cases[] = {
      {{"add", "-e", "nonsense"}, "At least first or last name is required."},
      {{"add", "-c", "Acme"}, "At least first or last name is required."},
      {{"add", "-f", "Di", "-e", "nonsense"}, "Invalid email format: nonsense"},
      {{"add", "-f", "Di", "-t", "CFO"}, "A title requires a company."},
      {{"add", "-f", "Di", "-p", "555"}, "no phones"},
  };
  for (const auto& [arguments, expected] : cases) {
    const Outcome outcome = home.run(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr(expected));
  }
  EXPECT_EQ(stored_names().size(), 3U);
}

TEST_F(AddCommand, WarnsOfASimilarContact) {
  const std::string warning = "Warning: Similar contact exists:\n  Ann Lee (ann@example.org)\n";
  // The same address in capitals counts as similar. There is no terminal to ask on, so the command
  // cancels by itself.
  const Outcome same_address = home.run({"add", "-f", "An", "-e", "ANN@example.org"});
  EXPECT_THAT(same_address.out, HasSubstr(warning));
  EXPECT_THAT(same_address.out, HasSubstr("Cancelled."));

  const Arguments same_name{"add", "-f", "Ann", "-l", "Lee"};
  // Enter alone declines here too, and nothing is stored until the question is answered with y.
  home.start(same_name).await(warning).await("Continue anyway?").press("enter").await("Cancelled.");
  EXPECT_EQ(stored_names().size(), 3U);
  home.start(same_name).await("Continue anyway?").type("y\r").await("Created: Ann Lee");
  // Names are compared with their case, so "ann Lee" brings no warning, although two contacts
  // named Ann Lee exist by now.
  EXPECT_EQ(home.run({"add", "-f", "ann", "-l", "Lee"}).out, "\nCreated: ann Lee\n");
}

TEST_F(AddCommand, AsksWhenNoOptionIsGiven) {
  home.start({"add"}).await("first:").type("Di\r\r").await("email:").press("esc").await(
      "Cancelled.");
  Terminal screen = home.open_menu("Add");
  // The first name and the email are left empty. A last name is enough, and the blanks around it
  // are removed.
  screen.await("first:").type("\r Orr \r\r555\r\r").await_output("Created: Orr");
  EXPECT_THAT(stored_names(), ElementsAre("Ann Lee", "Bob Moss", "Cy Nash", "Orr"));
}

TEST_F(ContactMenuItems, SmallQGoesBackAndCapitalQEndsTheProgram) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"Browse", "", "1/3 [e]dit"},        {"Search", "\r", "1/3 [↑↓]"},
      {"Search", "moss\r", "1/1 [e]dit"},  {"Show", "moss\r", "555-0100"},
      {"Missing Email", "", "Bob Moss\n"}, {"Missing Phone", "", "Ann Lee\n"},
  };
  // Opens each item twice in one run: q must lead back to a menu that still works, and Q must end
  // the program with status 0.
  for (const auto& [item, keys, shown] : cases) {
    Terminal screen = home.open_menu(item);
    screen.type(keys).await(shown).press("q").await("Browse by Tag").choose(item);
    EXPECT_EQ(screen.type(keys).await(shown).press("Q").await_exit(), 0) << item;
  }
}

TEST_F(ContactMenuItems, CapitalQInANestedScreenClosesOnlyTheBrowser) {
  Terminal screen = home.open_menu("Browse");
  // Q in the tasks closes the browser as well, but stops at the menu. Opened from the detail
  // screen, the same key ends the program.
  screen.await("1/3").press("t").await_gone("CTO at Acme").press("Q").await("Browse by Tag");
  screen.choose("Show").await("name:").type("ann\r").await("CTO at Acme");
  EXPECT_EQ(screen.press("t").await_gone("CTO at Acme").press("Q").await_exit(), 0);
}

TEST_F(ContactMenuItems, BrowsesAndSearchesWithinATag) {
  home.open_menu("Browse by Tag").await("No tags defined yet.").await("[enter]");
  home.tag(ann, "club (old)");
  home.tag(cy, "club (old)");
  must(home.db().get_or_create_tag("empty"));
  home.open_menu("Browse by Tag").await("Select a tag:").choose("club").await("1/2");
  home.open_menu("Browse by Tag").choose("empty").await("No contacts with tag 'empty'");

  const auto search_in_club = [&](const std::string& query) {
    Terminal screen = home.open_menu("Search");
    screen.await("search:").type(query);
    // Four steps down the list of search fields lead to the tag, and the await after the loop
    // confirms this before Enter is pressed.
    for (int i = 0; i < 4; ++i) screen.press("down");
    screen.await("> Tag").press("enter").await("Select tag:").choose("club");
    return screen;
  };
  search_in_club("NASH").await("Cy Nash").await("1/1");
  // Bob exists but is not in the club, so the tag does limit the search. The message quotes the
  // query without its blanks.
  search_in_club(" Bob ").await("No matches for 'Bob' in tag 'club (old)'");
}

}  // namespace
}  // namespace kinfolio
