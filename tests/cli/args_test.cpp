#include "cli/args.h"

#include <gmock/gmock.h>

#include "base/text.h"

namespace kinfolio::cli {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Words = std::vector<std::string>;

Parsed parse(std::string_view line) { return parse_arguments(text::split_words(line)); }

template <class Record>
Record command(const Words& arguments) {
  return std::get<Record>(std::get<Cli>(parse_arguments(arguments)).command.value());
}

template <class Record>
Record command_of(std::string_view line) {
  return command<Record>(text::split_words(line));
}

KeysCommands keys(const std::string& line) {
  return std::get<GatewayKeys>(command_of<GatewayArgs>("gateway keys " + line).command).command;
}

TEST(Args, FreeWordsTakeEverythingAfterTheFirst) {
  const std::vector<std::pair<Words, Words>> cases = {
      {{}, {}},
      {{""}, {""}},
      {{"john smith", "list"}, {"john smith", "list"}},
      {{"john", "--help", "--", "-h"}, {"john", "--help", "--", "-h"}},
      {{"--", "list", "-a"}, {"list", "-a"}},
      {{"LIST"}, {"LIST"}},
  };
  for (const auto& [arguments, query] : cases) {
    const Cli cli = std::get<Cli>(parse_arguments(arguments));
    EXPECT_EQ(cli.query, query);
    EXPECT_FALSE(cli.command);
  }
}

TEST(Args, NumbersAreDecimalAndHaveDefaults) {
  const auto plain = command_of<ListArgs>("list");
  EXPECT_EQ(std::tuple(plain.page, plain.limit, plain.order, plain.all),
            std::tuple(1U, 20U, "asc", false));
  const auto full = command_of<ListArgs>("list -ar -p010 --limit=4294967295 -s=name -o desc");
  EXPECT_EQ(std::tuple(full.page, full.limit, full.sort, full.order, full.all, full.review),
            std::tuple(10U, 4294967295U, "name", "desc", true, true));

  EXPECT_EQ(std::get<GatewayStart>(command_of<GatewayArgs>("gateway start").command).port, 9810);
  const auto start =
      std::get<BridgeStart>(command_of<BridgeArgs>("bridge start -f -p 65535").command);
  EXPECT_EQ(std::tuple(start.port, start.foreground), std::tuple(65535, true));
}

TEST(Args, TextsArriveUnchanged) {
  for (const std::string text :
       {"", " a b ", "[a,b]", "{}", "list", "help", "a=b", "É", "-", "++"}) {
    EXPECT_EQ(command<AddArgs>({"add", "-n", text, "-f", "Ann"}).notes, text);
    EXPECT_EQ(command<AddArgs>({"add", "--notes=" + text, "-f", "Ann"}).notes, text);
    EXPECT_EQ(command<LearnArgs>({"learn", text}).query, text);
    EXPECT_EQ(std::get<TagShow>(command<TagArgs>({"tag", "show", text}).command).tag, text);
    EXPECT_EQ(command<BrowseArgs>({"browse", "--tag", text}).tag.value().name, text);
  }
  EXPECT_EQ(command_of<AddArgs>("add --notes=--first").notes, "--first");
  EXPECT_EQ(command_of<SearchArgs>("search -- --help").query, "--help");
  EXPECT_EQ(command_of<SearchArgs>("search").query, "");
}

TEST(Args, TagOptionMayComeWithoutAName) {
  EXPECT_FALSE(command_of<BrowseArgs>("browse").tag);
  EXPECT_FALSE(command_of<BrowseArgs>("browse --tag").tag.value().name);
  const auto before_option = command_of<BrowseArgs>("browse -t --missing-email");
  EXPECT_FALSE(before_option.tag.value().name);
  EXPECT_TRUE(before_option.missing_email);
  EXPECT_EQ(command_of<BrowseArgs>("browse -t=work").tag.value().name, "work");
}

TEST(Args, NestedCommandsReachTheirRecords) {
  for (const std::string name : {"set", "add"}) {
    const auto allowlist = std::get<KeysAllowlist>(keys("allowlist " + name + " K P"));
    const auto set = std::get<AllowlistSet>(allowlist.command);
    EXPECT_THAT((Words{set.key_id, set.pattern}), ElementsAre("K", "P"));
  }
  EXPECT_EQ(std::get<KeysAdd>(keys("add list")).name, "list");
  EXPECT_TRUE(std::holds_alternative<KeysList>(keys("list")));
  const auto webhook = std::get<KeysWebhook>(keys("webhook K --remove"));
  EXPECT_EQ(std::tuple(webhook.key_id, webhook.url, webhook.remove),
            std::tuple("K", std::nullopt, true));
  EXPECT_EQ(std::get<CheckinSet>(command_of<CheckinArgs>("checkin set Ann +3d").command).date,
            "+3d");
}

TEST(Args, MistakesAreUsageErrors) {
  for (const char* line : {"--nope",
                           "list extra",
                           "list browse",
                           "list -- extra",
                           "list -V",
                           "list -p x",
                           "list -l -1",
                           "list -p 0x10",
                           "list -p 4294967296",
                           "list -p",
                           "list --page=",
                           "list -p 1 -p 2",
                           "list -a -a",
                           "list --all=true",
                           "search a b",
                           "search a -- b",
                           "browse -t a -t b",
                           "browse -t -t",
                           "sync",
                           "messages",
                           "tag nope",
                           "tag show",
                           "tag list list",
                           "checkin set Ann",
                           "help nope",
                           "gateway start -p 65536",
                           "gateway keys webhook",
                           "bridge config --secret --show",
                           "show \xff",
                           "caf\xe9"}) {
    const Parsed parsed = parse(line);
    const auto* error = std::get_if<UsageError>(&parsed);
    EXPECT_THAT(error ? error->text : "", HasSubstr("Usage: kinfolio")) << line;
  }
}

TEST(Args, HelpIsThatOfTheNamedCommand) {
  const auto help = [](std::string_view line) { return std::get<Information>(parse(line)).text; };
  EXPECT_EQ(help("-V"), "kinfolio 0.1.0\n");
  EXPECT_THAT(help("--help john"), HasSubstr("Personal CRM for the command line"));
  EXPECT_EQ(help("help"), help("-h"));
  EXPECT_THAT(help("show -h"), HasSubstr("IDENTIFIER"));
  EXPECT_THAT(help("gateway history --help"),
              AllOf(HasSubstr("LIMIT"), HasSubstr("by agent name")));
  EXPECT_TRUE(text::is_valid_utf8(help("browse -h")));

  const std::string allowlist = help("help gateway keys allowlist");
  EXPECT_THAT(allowlist,
              AllOf(HasSubstr("kinfolio gateway keys allowlist"), Not(HasSubstr(" add "))));
  EXPECT_EQ(std::get<UsageError>(parse("gateway keys allowlist")).text, allowlist);
}

}  // namespace
}  // namespace kinfolio::cli
