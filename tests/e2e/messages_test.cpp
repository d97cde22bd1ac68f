/*
 * Tests the search through messages, first its text helpers and then the command on a terminal.
 * The helpers cut a message to a snippet around a search word and wrap long text. The command
 * tests fill a message history, search it and page through the matches, which are grouped by
 * contact with the newest first.
 */
#include "base/text.h"
#include "cli/messages/pager.h"
#include "support/home.h"
#include "support/messages_fixture.h"

namespace kinfolio::cli::messages::macos {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(MessagePager, ASnippetSurroundsTheFirstWord) {
  // Repeats a letter of two bytes, so a limit counted in bytes would cut in the wrong place.
  const auto e = [](size_t count) { return text::repeat("é", count); };
  // Only the first line counts, and the result has at most 50 characters including the dots. With
  // 22 letters before the hit, the cut is 22 + 3 + 22 + 3; with 23, both ends are cut: 3 + 22 + 3
  // + 19 + 3. Near the end of the line, the window moves left and shows 25 letters before the hit.
  // A line without any of the words is cut from its start.
  const std::pair<std::string, std::string> cases[] = {
      {"  short \r\nhit", "short"},
      {"\nhit", ""},
      {e(50), e(50)},
      {e(51), e(47) + "..."},
      {e(22) + "HIT" + e(75), e(22) + "HIT" + e(22) + "..."},
      {e(23) + "HIT" + e(74), "..." + e(22) + "HIT" + e(19) + "..."},
      {e(78) + "HIT" + e(19), "..." + e(25) + "HIT" + e(19)},
  };
  for (const auto& [message, expected] : cases) {
    EXPECT_EQ(snippet(message, {"absent", "hit"}), expected);
  }
}

TEST(MessagePager, WrapsBetweenWords) {
  // Runs of spaces become one, and the two blank lines become one. A word longer than the width of
  // 5 stays whole on a line of its own.
  EXPECT_THAT(wrap_text("é b  c d\r\n\n   \nunbreakable e\n", 5),
              ElementsAre("é b c", "d", "", "unbreakable", "e"));
}

class MessagesCommand : public test::HomeTest {
 protected:
  void add(const std::string& handle, const std::string& text, int minute) {
    messages.add({.handle = handle,
                  .text = text,
                  .date = Timestamp::from_utc({.date = {2020, 3, 5}, .hour = 9, .minute = minute}),
                  .is_archived = true});
  }

  test::MessagesFixture messages{home.path()};
};

TEST_F(MessagesCommand, AnswersWithoutThePager) {
  add("+14155550100", "lunch", 0);
  // Blank search terms are answered before the date is looked at, so the bad "never" goes
  // unmentioned.
  EXPECT_EQ(home.run({"messages", "  ", "--since", "never"}).out,
            "Usage: kinfolio messages \"search terms\" [--since YYYY-MM-DD]\n");
  EXPECT_EQ(home.run({"messages", "Lunch ", "--since", "2020-03-06"}).out,
            "No messages found matching \"Lunch \".\n");

  // The date has the right form, but there is no month 13.
  const test::Outcome outcome = home.run({"messages", "lunch", "--since", "2020-13-01"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("Invalid --since date: 2020-13-01. Use YYYY-MM-DD."));
}

TEST_F(MessagesCommand, NamesEachHandleAfterTheFirstContactThatHasIt) {
  const Uuid zed = home.add_person("Zed", "Young");
  // Both numbers fit the handle +14155550101, and Ann is the one shown although Zed was added
  // first. Email addresses match regardless of case, and a handle without a contact is shown as it
  // is.
  home.add_phone(zed, "415-555-0101");
  home.add_email(zed, "Zed@Example.org");
  const Uuid ann = home.add_person("Ann", "Lee");
  home.add_phone(ann, "555-0101");
  home.add_address(ann, "Boston", "MA");
  add("+14155550101", "Lunch?\x1B[2J", 3);
  add("zed@example.org", "lunch!", 2);
  add("ann1@example.org", "no lunch", 1);

  test::Terminal screen = home.start({"messages", "LUNCH"}, {.rows = 9});
  screen.await("1 of 3  1 message(s)\n[←/→] contact [↑/↓] select [enter] expand [q]uit:");
  screen.await_output("Messages: Ann Lee (3 matches across 3 contacts)");
  screen.await_output("  Boston, MA").await_output("> < Mar 5, 2020 at 9:03am \"Lunch?");
  EXPECT_THAT(screen.output(), Not(HasSubstr("Lunch?\x1B")));
  // Left on the first contact stays there, so the space leads to the second. In the same way,
  // right on the third stays, and h goes back to the second.
  screen.press("left").press(" ").await("2 of 3").await_output("Messages: Zed Young (");
  screen.press("l").await("3 of 3").await_output("Messages: ann1@example.org (");
  screen.press("right").press("ctrl+c").press("h").await("2 of 3");
  EXPECT_EQ(screen.press("Q").await_exit(), 0);
}

TEST_F(MessagesCommand, KeysTypedWhileTheScreenIsBusyAreNeitherEchoedNorSignals) {
  add("+14155550101", "lunch", 1);
  test::Terminal screen = home.start({"messages", "lunch"});
  screen.await("1 of 1  1 message(s)");
  // One key at a time, so that many arrive while the previous one is being handled.
  for (int i = 0; i < 500; ++i) screen.type("\x03");
  EXPECT_EQ(screen.press("q").await_exit(), 0);
  // A terminal that still echoed input would show these bytes as ^C, and one that still made
  // signals of them would have ended the program before the q.
  EXPECT_THAT(screen.output(), Not(HasSubstr("^C")));
}

TEST_F(MessagesCommand, ScrollsAndExpandsFromTheMenu) {
  // Note i is dated 59 - i minutes past nine, so note 1 is the newest and note 17 has 9:42.
  for (int i = 1; i <= 40; ++i) add("+14155550100", fmt::format("note {}\nmore {}", i, i), 59 - i);

  test::Terminal screen = home.open_menu("Messages", {.rows = 20});
  screen.await("search:").type("note\r").await("1 of 1  40 message(s)  1-16 of 40");
  // Sixteen steps put the cursor on note 17, one below the page of 16, so the list scrolls by just
  // one line.
  screen.type(std::string(16, 'j')).await("2-17 of 40");
  screen.await("> < Mar 5, 2020 at 9:42am \"note 17\"");
  screen.press("enter").await(
      "< +14155550100\n\n  Mar 5, 2020 at 9:42am\n  +14155550100\n\n  note 17\n  more 17\n\n"
      "[enter] or [q]uit:");
  screen.press("q").await("2-17 of 40").type(std::string(16, 'k')).await("1-16 of 40");
  screen.press("esc").await_gone("message(s)");
}

}  // namespace
}  // namespace kinfolio::cli::messages::macos
