/*
 * Checks how the program as a whole ends: its status, its error text and what it leaves on disk.
 * Misuse gives status 2 and failures at work give 1, with the message on the error stream.
 */
#include <unistd.h>

#include <array>
#include <csignal>

#include "cli/final_error.h"

#include "support/home.h"

namespace kinfolio {
namespace {

using test::must;
using testing::HasSubstr;
using testing::StartsWith;

class Program : public test::HomeTest {};

TEST(FinalError, ListsTheCausesBeneathTheMessage) {
  using cli::format_final_error;
  EXPECT_EQ(format_final_error({"top"}), "Error: top\n");
  // A single cause gets no number. Several are numbered from 0, and their further lines are
  // indented to stay aligned.
  EXPECT_EQ(format_final_error({"top", {"a\nb"}}), "Error: top\n\nCaused by:\n    a\n    b\n");
  EXPECT_EQ(format_final_error({"top", {"a\nb", "c"}}),
            "Error: top\n\nCaused by:\n    0: a\n       b\n    1: c\n");
}

TEST_F(Program, MisuseEndsWithStatusTwoBeforeTheStoreIsTouched) {
  // The last two hold a byte that is not valid UTF-8 and an escape sequence, which must not come
  // back raw in the error text.
  const std::vector<std::vector<std::string>> cases = {
      {"tag"}, {"list", "--page", "x"}, {"add", "--first", "Ren\xe9"}, {"tag", "\x1b[2J"}};
  for (const auto& arguments : cases) {
    const test::Outcome outcome = home.run(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_THAT(outcome.err, HasSubstr("Usage: kinfolio"));
    EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos);
  }
  EXPECT_FALSE(exists(must(Database::default_path())));
}

TEST_F(Program, AFileThatIsNoStoreFailsEveryCommandButHelpAndVersion) {
  const std::string content(4096, 'x');
  const auto file = home.write(must(Database::default_path()), content);
  const std::vector<std::vector<std::string>> cases = {{}, {"ann"}, {"bridge", "stop"}};
  for (const auto& arguments : cases) {
    const test::Outcome outcome = home.run(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, StartsWith("Error: "));
    EXPECT_THAT(outcome.err, HasSubstr("not a database"));
  }
  // The failed commands must leave a file that belongs to something else exactly as it was.
  EXPECT_EQ(home.read(file), content);
  EXPECT_EQ(home.run({"--help"}).status, 0);
  EXPECT_EQ(home.run({"--version"}).out, "kinfolio 0.1.0\n");
}

TEST_F(Program, FreeWordsAreOneSearch) {
  home.add_person("Ann", "Lee");
  const test::Outcome outcome = home.run({"no", "body"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, home.run({"search", "no body"}).out);
  home.start({"ann", "lee"}).await("Ann Lee");
}

TEST_F(Program, AClosedPipeIsAnErrorAndNotASignal) {
  test::Terminal screen([] {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) return -1;
    // With the reading end closed, writing to the pipe fails. Standard error still goes to the
    // terminal, where the message is awaited.
    close(ends[0]);
    dup2(ends[1], STDOUT_FILENO);
    // An ignored signal stays ignored across exec, so the default is restored here; the program
    // itself has to keep SIGPIPE from killing it.
    std::signal(SIGPIPE, SIG_DFL);
    return execl(KINFOLIO_BINARY, "kinfolio", "bridge", "config", nullptr);
  });
  EXPECT_EQ(screen.await("Error: Broken pipe").await_exit(), 1);
}

}  // namespace
}  // namespace kinfolio
