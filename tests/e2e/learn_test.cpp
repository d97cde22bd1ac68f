/*
 * Runs the learn command on a terminal and checks which tutorial comes up and when it counts as
 * learned. The stored progress is read back through a second run with --progress.
 */
#include "support/home.h"

namespace kinfolio {
namespace {

using testing::HasSubstr;
using testing::Not;

class Tutorials : public test::HomeTest {
 protected:
  // The extra word shows that --progress wins over a search for a tutorial.
  std::string progress() { return home.run({"learn", "ignored", "--progress"}).out; }
};

TEST_F(Tutorials, OnlyEnterMarksOneAsLearned) {
  test::Terminal skipped = home.start({"learn"});
  skipped.await("Search Contacts\n\n").await("Steps:\n  1. ").await("\nTips:\n  - ");
  skipped.await("Progress: 0/10 features learned\n\n[enter] got it");
  EXPECT_EQ(skipped.press("q").await_exit(), 0);
  EXPECT_EQ(progress(), "Learning progress: 0/10\n10 features remaining.\n");

  test::Terminal learned = home.start({"learn", ""});
  learned.await("Search Contacts").await("\nRelated: ").await("got it");
  // Ctrl+C and Q neither close the tutorial nor mark it; enter still finds it open. A plain learn
  // then moves on to the next one.
  learned.press("ctrl+c").press("Q").press("enter").await("Marked as learned.");
  EXPECT_EQ(progress(), "Learning progress: 1/10\n9 features remaining.\n");
  home.start({"learn"}).await("Browse Results\n").await("Progress: 1/10");
}

TEST_F(Tutorials, AreFoundByName) {
  test::Terminal screen = home.start({"learn", "shortcuts"});
  screen.await("Keyboard Shortcuts").await("got it");
  EXPECT_THAT(screen.text(), Not(HasSubstr("Related")));
  EXPECT_EQ(home.run({"learn", "zzz"}).out, "No feature found matching that query.\n");
}

TEST_F(Tutorials, CanAllBeGone) {
  home.sql("DELETE FROM learn_something");
  EXPECT_EQ(home.run({"learn"}).out, "No tutorials available.\n");
  // An empty query is still a query, so it gets the search's answer and not the one for a run
  // without a query.
  EXPECT_EQ(home.run({"learn", ""}).out, "No feature found matching that query.\n");
  EXPECT_EQ(progress(), "Learning progress: 0/0\nYou've seen all features at least once.\n");
}

}  // namespace
}  // namespace kinfolio
