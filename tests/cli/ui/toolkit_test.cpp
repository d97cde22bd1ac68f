/*
 * Drives the prompts, the message editor and the main menu through a scripted terminal: a test
 * types keys, waits until a text appears and goes on from there. Prompt tests run inside `asking`,
 * which repeats one prompt and prints each answer with its round number, so keys typed in one
 * burst can answer several rounds. Menu tests start the whole program through `home` and end with
 * its exit status. Page, legend and date formatting are compared directly, without a terminal.
 */
#include <csignal>

#include "base/text.h"
#include "cli/ui/display.h"
#include "cli/ui/editors.h"
#include "cli/ui/prompts.h"
#include "cli/ui/screen.h"
#include "cli/ui/status_bar.h"
#include "support/home.h"

namespace kinfolio::cli::ui {
namespace {

using test::Terminal;
using testing::HasSubstr;
using testing::Not;

/// Asks again and again, and prints each answer as "=<answer>.", numbered from 1.
template <class Ask>
Terminal asking(Ask ask, Terminal::Size size = {}) {
  return Terminal(
      [&] {
        // One guard spans all rounds, so keys that arrive between two prompts still meet a
        // terminal in raw mode.
        const RawModeGuard raw = test::must(RawModeGuard::create());
        for (int round = 1;; ++round) {
          const auto answer = ask();
          // An error shows its message and an empty optional shows `none`. Line breaks become `/`,
          // which keeps a message of several lines within one awaited line.
          const std::string shown = !answer    ? answer.error().message
                                    : !*answer ? "none"
                                               : fmt::format("{}", **answer);
          if (!print("{}={}.\n", round, text::replace_all(shown, "\n", "/"))) return 0;
        }
      },
      size);
}

TEST(Output, OutsideTextCannotDriveTheTerminal) {
  const std::string hostile = "a\x1b[2J\u009b\u202e\rb\xff\nc";
  // In plain text each control character, the right-to-left mark and the invalid byte become
  // U+FFFD, and the line feed a space. `Lines` keeps its line break.
  EXPECT_EQ(Page().add("{}", hostile).bytes(), "a\uFFFD[2J\uFFFD\uFFFD\uFFFDb\uFFFD c");
  EXPECT_EQ(Page().add("{}", Lines{"a\r\nb\a"}).bytes(), "a\r\nb\uFFFD");
}

TEST(Legend, SplitsWhenTooWideAndDropsANinthEntry) {
  StatusBar legend(3, 12);
  legend.add("e", "dit").add("m", "sg").separator().add("?").add("q");
  const std::string line = "3/12 [e]dit [m]sg | [?] [q]";
  // The line is 27 columns wide and needs 5 more: at 32 it stays whole, at 31 the position moves
  // to a row of its own.
  EXPECT_EQ(legend.render(line.size() + 5), line);
  EXPECT_EQ(legend.render(line.size() + 4), "3/12\n[e]dit [m]sg | [?] [q]");
  // The separator takes one of the eight places, so `8` is the last entry that fits.
  EXPECT_EQ(legend.add("6").add("7").add("8").add("9").render(80), line + " [6] [7] [8]");
}

TEST(MessageDates, AreRelativeToToday) {
  test::Home home;
  const Date today{2025, 1, 1};
  const std::pair<WallTime, const char*> cases[] = {
      {{today, 12, 0}, "Today at 12:00pm"},
      {{{2024, 12, 31}, 0, 5}, "Yesterday at 12:05am"},
      {{{2025, 3, 7}, 9, 5}, "Mar 7 at 9:05am"},
      {{{2024, 3, 21}, 23, 0}, "Mar 21, 2024 at 11:00pm"}};
  for (const auto& [time, shown] : cases) {
    EXPECT_EQ(display::format_message_date(Timestamp::from_utc(time), today), shown);
  }
}

TEST(TextPrompts, EditWideTextThatIsLongerThanTheTerminal) {
  Terminal screen =
      asking([] { return ask_text({.message = "q:", .initial = "日本語"}); }, {20, 5});
  // A row takes 19 of the 20 columns: 3 for `q: `, 6 for three wide characters and 10 for the
  // digits. So `a` starts the next row.
  screen.await("q: 日本語").type("0123456789abcdef").await("q: 日本語0123456789\nabcdef");
  screen.press("home").press("delete").press("right").type("é").await("q: 本é語0123456789a\nbcdef");
  screen.press("end").press("backspace").press("enter").await_output("1=本é語0123456789abcde.");

  const std::string pasted = text::repeat("long é ", 3000);
  screen.type(pasted + "\r").await_output("2=日本語" + pasted + ".");
}

TEST(TextPrompts, TellEscFromCtrlCAndHideASecret) {
  Terminal screen = asking([] { return ask_text({.message = "key:", .echo = Echo::Masked}); });
  screen.await("key:").type("hunter2").await("key: *******").press("esc").await("1=none.");
  screen.press("ctrl+c").await("2=Operation was interrupted by the user.");
  EXPECT_THAT(screen.output(), Not(HasSubstr("hunter")));
}

TEST(TextPrompts, AFieldKeepsOrClearsItsValue) {
  Terminal screen = asking([] { return prompt_field("city", std::string(31, 'x')); });
  // The 31 characters are shown as 29 and an ellipsis. A blank answer keeps the value, `-` clears
  // it, and `Rome` loses its spaces.
  screen.await("city [" + std::string(29, 'x') + "…] (- clears):").type("  \r-\r Rome \r");
  screen.await("1=" + std::string(31, 'x') + ".").await("2=.").await("3=Rome.");
}

TEST(ListPrompts, ScrollFilterAndAnswerByPosition) {
  const ListPrompt prompt{.message = "pick:",
                          .options = {"Ann", "Bob", "Ann", "Jo", "Kim"},
                          .start = 3,
                          .page_size = 3};
  Terminal screen = asking([&] { return ask_choice(prompt); });
  // `^` marks options hidden above. Kim is hidden below, but the last row already carries the `>`
  // of the selection.
  screen.await("pick:\n^ Bob\n  Ann\n> Jo\n[↑↓ to move, enter to select, type to filter]");
  // The answer is the index among all options, 2, and not the place in the filtered list, which
  // tells the two Anns apart.
  screen.type("aN").press("down").await("pick: aN\n  Ann\n> Ann\n[").press("enter").await("1=2.");
  // Enter does nothing while `zz` matches no option; the two deletions then make room for `k`.
  screen.type("zz\r\x7f\x7fk\r").await("2=4.");
}

TEST(YesNoPrompts, AskAgainUntilTheAnswerIsClear) {
  Terminal screen = asking([] { return ask_yes_no({.message = "Sure?"}); });
  // The second return answers round 2 with the default, no.
  screen.await("Sure? (y/N)").type("maybe\r").await("Invalid input.").type("YES\r\r");
  screen.await("1=true.").await("2=false.");
}

TEST(Editors, TheMessageEditorJoinsLinesAndAppendsTheSignature) {
  Terminal screen = asking([] { return multiline_input_email("--\nAnn "); });
  // The deletion at the start of the second line joins it to `one` again, so `!` lands behind that
  // word.
  screen.await("│ Ann").await("Message:").type("one\r\x7f!\r\rtwo").await("one!\n\ntwo");
  screen.press("esc").await("[s]end [q]uit [r]eturn:").press("r").await_gone("[s]end");
  screen.type("\r\r").press("esc").await("[s]end").press("S").await("1=one!//two//--/Ann.");
  screen.type("x").press("ctrl+c").await("2=none.");
}

class MainMenu : public test::HomeTest {};

TEST_F(MainMenu, NeedsATerminal) {
  const test::Outcome outcome = home.run({});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("Error: Interactive menu requires a terminal."));
  EXPECT_THAT(outcome.err, HasSubstr("\n  kinfolio list\n"));
}

TEST_F(MainMenu, ShowsAnActionsErrorAndGoesOn) {
  Terminal screen = home.open_menu("Show");
  screen.await("name:").type("  \r").await("Error: Identifier cannot be empty.").await("[enter]");
  // `k` on the first entry wraps round to the last.
  screen.press("enter").await("> Chat").press("k").await("> Quit").press("enter");
  EXPECT_EQ(screen.await_exit(), 0);
  EXPECT_FALSE(screen.is_raw());
}

TEST_F(MainMenu, KeysTypedAheadCarryThroughSeveralScreens) {
  Terminal screen = home.start();
  // A screen that dropped pending input when it opened would lose the rest of this burst, down to
  // the `k` and return that choose Quit.
  screen.await("> Chat").type("jjjjjjj\rAnn\rLee\r\r\rtyped ahead\rk\r");
  EXPECT_EQ(screen.await_exit(), 0);
  EXPECT_THAT(home.rows("SELECT display_name, notes FROM persons"),
              testing::ElementsAre("Ann Lee|typed ahead"));
}

TEST_F(MainMenu, WorksInATinyTerminalAndAfterAResize) {
  Terminal screen = home.start({}, {20, 5});
  screen.await("kinfolio\n> Chat\n  Tasks\nv Gateway").resize({80, 24}).await("  Setup\n  Quit");
}

TEST_F(MainMenu, ASignalLeavesTheTerminalNormal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    Terminal screen = home.start();
    screen.await("> Chat").signal(signal);
    EXPECT_EQ(screen.await_exit(), 128 + signal);
    EXPECT_FALSE(screen.is_raw());
  }
}

TEST(Terminals, AHangUpIsAnErrorAlsoWhereItsSignalIsIgnored) {
  Terminal screen([] {
    // With the signal ignored, only the failing read can tell of the hang-up; 7 stands for that
    // error.
    std::signal(SIGHUP, SIG_IGN);
    return draw_and_read_key(Page().add("waiting")) ? 0 : 7;
  });
  screen.await("waiting").hang_up();
  EXPECT_EQ(screen.await_exit(), 7);
}

}  // namespace
}  // namespace kinfolio::cli::ui
