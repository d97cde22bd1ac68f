/*
 * Drives the message thread of one contact through a terminal: listing, reading, texting and
 * emailing. Each test first gives Ann the handles, messages and settings it needs, then opens the
 * thread from her contact screen. Sending goes through osascript, which is replaced by a recorder,
 * so the tests can compare the scripts that would have run or make them fail.
 */
#include "support/home.h"
#include "support/messages_fixture.h"

namespace kinfolio {
namespace {

using test::must;
using test::Terminal;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr char kNumber[] = "+14155550100";

class MessageThread : public test::HomeTest {
 protected:
  Terminal open_thread(Terminal::Size size = {}) {
    Terminal screen = home.start({"show", "Ann"}, size);
    // The key is pressed once the contact is on screen, so that it reaches the contact view.
    screen.await("Ann Lee").press("m");
    return screen;
  }
  /// Later calls are later messages.
  void add_message(const std::string& text, bool is_from_me = false) {
    // The clock moves before the message is added: the first one is dated 9:01, the second 9:02.
    clock_ = clock_.plus_seconds(60);
    history.add({.handle = kNumber, .text = text, .date = clock_, .is_from_me = is_from_me});
  }

  const Uuid ann = home.add_person("Ann", "Lee");
  // Needs the home's path, which is ready because the base class is constructed before the
  // members.
  test::MessagesFixture history{home.path()};

 private:
  Timestamp clock_ = Timestamp::from_utc({.date = {2020, 3, 5}, .hour = 9});
};

TEST_F(MessageThread, AContactWithoutHandlesCannotBeWrittenTo) {
  Terminal screen = open_thread();
  // Without a handle, t and @ do nothing, so the Q behind them still ends the program.
  screen.await("No messages for this contact.\n\n[q]/esc [Q]uit:").type("t@Q");
  EXPECT_EQ(screen.await_exit(), 0);
}

TEST_F(MessageThread, ListsFirstLinesAndShowsWholeMessages) {
  home.add_phone(ann, kNumber);
  add_message(std::string(51, 'x'));
  add_message("first line\nsecond \x1b[2J line", true);
  Terminal screen = open_thread();
  screen.await("Messages: Ann Lee\n\n> → Mar 5, 2020 at 9:02am \"first line\"\n  ← ");
  // The 51 letters are cut to 49 and an ellipsis, 50 characters in all.
  screen.await("\"" + std::string(49, 'x') + "…\"");
  screen.await("1/2 [↑/↓] select [enter] view [t]ext [q]/esc [Q]uit");

  // The escape character is dropped from the text, so the rest of the sequence appears as plain
  // characters and cannot clear the screen.
  screen.press("enter").await("To: Ann Lee").await("first line\nsecond ").await("[2J line");
  // The second j finds no older message and stays on the last one. Back in the list, the cursor is
  // on the message last read, 2/2.
  screen.type("jj").await("From: Ann Lee").await(std::string(51, 'x'));
  screen.press("q").await("2/2 [↑/↓] select").press("enter").await("prev/next").press("Q");
  EXPECT_EQ(screen.await_exit(), 0);
}

TEST_F(MessageThread, KeepsTheCursorInTheMiddleOfTheNewestFifty) {
  home.add_phone(ann, kNumber);
  // Counts down, so that note 1 is the newest and notes 51 to 60 fall outside the fifty.
  for (int age = 60; age >= 1; --age) add_message(fmt::format("note {}", age));
  Terminal screen = open_thread({.rows = 14});
  // With the cursor on note 20, the ten visible rows run from note 15 to note 24. Forty more steps
  // stop at 50, where the last page begins with note 41.
  screen.await("1/50").type(std::string(19, 'j')).await("20/50");
  EXPECT_THAT(screen.text(), HasSubstr("\"note 15\""));
  EXPECT_THAT(screen.text(), HasSubstr("\"note 24\""));
  EXPECT_THAT(screen.text(), Not(HasSubstr("\"note 14\"")));
  screen.type(std::string(40, 'j')).await("50/50").await("\"note 41\"");
}

TEST_F(MessageThread, ATextIsSentAsTypedAndTheThreadIsReadAgain) {
  home.add_phone(ann, kNumber);
  add_message("hello?");
  home.record_osascript();
  Terminal screen = open_thread();
  // A text of blanks alone is not sent, as the single recorded script confirms at the end.
  screen.await("1/1 [↑").press("t").await("To: Ann Lee (+14155550100)").type("  \r");
  screen.await("1/1 [↑").press("T").await("message:");
  // Plays the part of Messages storing the sent text; the count of 2 shows that the thread was
  // read again.
  add_message("my answer", true);
  screen.type(" my answer \r").await_output("Sending... Sent.").await("1/2 [↑");
  EXPECT_THAT(home.recorded_scripts(), ElementsAre(HasSubstr(R"(send " my answer " to)")));
}

TEST_F(MessageThread, FailuresAreShownAndTheThreadGoesOn) {
  home.add_email(ann, "ann@example.org");
  home.record_osascript({.status = 1, .err = " It Broke\n"});
  Terminal screen = open_thread();
  screen.await("[t]ext [@]email").press("t").await("To: Ann Lee (ann@example.org)").type("hi\r");
  screen.await("Error: Send failed: It Broke\n\n[enter]/ [q] to continue").press("enter");
  // No email_account is set in this test, so writing an email ends in an error before any address
  // or subject is asked for.
  screen.await("No messages").press("@").await("Error: Email not configured.").press("q");
  screen.await("No messages");
}

TEST_F(MessageThread, AnEmailToTheChosenAddressOpensInMail) {
  // The two labels are the same, so only the position tells them apart.
  home.add_email(ann, "ann@example.org");
  home.add_email(ann, "ann@example.org (primary)");
  must(home.db().set_setting("email_account", "me@example.org"));
  must(home.db().set_setting("email_signature", "Me"));
  must(home.db().set_setting("email_default_subject", "Hello"));
  home.record_osascript();
  Terminal screen = open_thread();
  screen.await("No messages").press("@").await("personal: ann@example.org (primary)");
  screen.press("down").press("enter").await("Compose Email (via Mail.app)").await("Subject: Hello");
  // The subject starts out as the default, and typing adds to it. Enter begins a new line in the
  // message, and escape ends it.
  screen.type(" Ann\r").await("Message:").type("1\r2\r3").press("esc").await("[r]eturn").press("s");
  screen.await("Subject: Hello Ann\n\n  1\n  2\n  3\n\n  --\n  ...\n\n[o]pen in Mail [q]uit:");
  // The s is no choice in the preview and must not send anything; one script is recorded in total.
  screen.press("s").press("o").await_output("Ready. Send from Mail.app window.");
  screen.await("No messages");

  const std::vector<std::string> scripts = home.recorded_scripts();
  ASSERT_EQ(scripts.size(), 1U);
  // The preview shows the signature as "...", but the script carries it in full. Line breaks
  // appear in the script as a backslash and an n.
  EXPECT_THAT(scripts[0], HasSubstr(R"("Hello Ann", content:"1\n2\n3\n\n--\nMe", sender:"me@)"));
  // The delimiter x is needed because the text contains a parenthesis followed by a quote, which
  // would end a plain raw string.
  EXPECT_THAT(scripts[0], HasSubstr(R"x({address:"ann@example.org (primary)"})x"));
}

// Leaves at the subject, after the message and at the preview. Each way leads back to the thread,
// and no script is ever run.
TEST_F(MessageThread, AnEmailCanBeGivenUpAtEveryStep) {
  home.add_email(ann, "ann@example.org");
  must(home.db().set_setting("email_account", "me@example.org"));
  home.record_osascript();
  Terminal screen = open_thread();
  screen.await("No messages").press("@").await("Subject:").press("esc");
  screen.await("No messages").press("@").await("Subject:").type("\r").await("Message:");
  screen.type("x").press("esc").await("[r]eturn").press("q");
  screen.await("No messages").press("@").await("Subject:").type("\r").await("Message:");
  screen.type("1\r2\r3\r4\r5").press("esc").await("[r]eturn").press("s");
  screen.await("  5\n\n[o]pen in Mail").press("Q").await("No messages");
  EXPECT_THAT(home.recorded_scripts(), ElementsAre());
}

}  // namespace
}  // namespace kinfolio
