#include <gmock/gmock.h>

#include "cli/ai/executor.h"
#include "cli/ai/wire.h"

#include "support/results.h"

namespace kinfolio::cli::ai {
namespace {

using test::must;

TEST(AiTools, CallsBecomeSlashCommands) {
  const std::array<const char*, 3> cases[] = {
      {"suggest_search", R"({"organization":" at google"})", "/search google"},
      {"suggest_search", R"({"location":"miami","organization":"att"})", "/search miami att"},
      {"suggest_search", R"({"organization":"x","location":"in y","query":"golf","name":"jo"})",
       "/search jo golf in y at x"},
      {"suggest_search", R"({"name":"ann","location":"In Paris"})", "/search ann in In Paris"},
      {"suggest_search", R"({"location":"in  "})", "/search in"},
      {"suggest_search", R"({"query":"  ","name":5})", "/search"},
      {"suggest_search", "{not json", "/search"},
      {"suggest_show", "[]", "/search "},
      {"suggest_messages", R"({"contact":"John"})", "/messages John"},
      {"suggest_recent", R"({"days":0})", "/recent 0"},
      {"suggest_recent", R"({"days":4294967295})", "/recent 4294967295"},
      {"suggest_recent", R"({"days":4294967296})", "/recent"},
      {"suggest_recent", R"({"days":-1})", "/recent"},
      {"suggest_recent", R"({"days":7})", "/recent"},
      {"suggest_recent", R"({"days":"30"})", "/recent"},
      {"suggest_recent", R"({"days":30.0})", "/recent"},
      {"suggest_browse", "", "/browse"}};
  for (const auto& [name, arguments, command] : cases) {
    EXPECT_EQ(must(execute({.function = {name, arguments}})).command, command) << arguments;
  }
}

TEST(AiWire, ARequestWithoutToolsHoldsOnlyTheModelAndTheMessages) {
  EXPECT_EQ(write_completion_request("m", {{.content = "é\n"}}, {}),
            R"({"model":"m","messages":[{"role":"user","content":"é\n"}]})");
}

TEST(AiWire, OnlyTheFirstChoiceCounts) {
  const CompletionResult reply = must(read_completion_response(
      R"({"id":1,"choices":[{"message":{"content":"a","tool_calls":null},"finish_reason":"stop"},)"
      R"({"message":{"content":"b"}}]})"));
  EXPECT_EQ(reply.content, "a");
  EXPECT_TRUE(reply.tool_calls.empty());
  EXPECT_TRUE(reply.has_stopped());
}

TEST(AiWire, MalformedRepliesNameTheirFault) {
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "missing field `choices`"},
      {R"({"choices":[],"choices":[]})", "duplicate field `choices`"},
      {R"({"choices":[5]})", "struct Choice"},
      {R"({"choices":[{"message":{"content":[]}}]})", "invalid type"},
      {R"({"choices":[{"message":{"tool_calls":[{"id":"1"}]}}]})", "missing field `type`"}};
  for (const auto& [body, cause] : cases) {
    const Result<CompletionResult> reply = read_completion_response(body);
    ASSERT_FALSE(reply) << body;
    EXPECT_THAT(reply.error().causes, testing::ElementsAre(testing::HasSubstr(cause)));
  }
}

}  // namespace
}  // namespace kinfolio::cli::ai
