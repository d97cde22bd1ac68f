/*
 * Drives the interactive chat screen through a test terminal and checks what it prints, opens and
 * sends. The first tests type slash commands against a prepared set of contacts. The assistant
 * tests script a fake HTTP server with canned replies, type a line, and then check both the screen
 * and the requests the server received. That server takes its replies in order and refuses a
 * request whose history has a tool call without an answer, so a turn that leaves the history
 * broken shows up as an error in a later await. The server has to be set up before the chat is
 * opened, which open_assistant takes care of.
 */
#include <deque>
#include <set>

#include "base/json.h"
#include "base/text.h"

#include "support/fake_server.h"
#include "support/home.h"
#include "support/messages_fixture.h"

namespace kinfolio {
namespace {

using test::must;
using test::Terminal;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class Chat : public test::HomeTest {
 protected:
  // Returns once the title is on the screen, so that a test's first keys go to the chat and not to
  // the menu.
  Terminal open_chat() {
    Terminal screen = home.open_menu("Chat", {.columns = 120, .rows = 100});
    screen.await("kinfolio chat");
    return screen;
  }

  // The shared first name makes "john" match two people, so a company, a city or a surname is
  // needed to single one out. Only Doe has an email and a job, and only Roe has a city.
  void add_two_johns() {
    const Uuid doe = home.add_person("John", "Doe");
    home.add_email(doe, "jd@example.org");
    home.add_organization(doe, "Acme", "Chef");
    home.add_address(home.add_person("John", "Roe"), "Rome", "GA");
  }
};

TEST_F(Chat, EscLeadsToTheMenuAndQuitEndsTheProgram) {
  Terminal screen = open_chat();
  // The expected tip stops at the slash, which leaves the total number of features open.
  screen.await("(Run /setup to enable AI features)").await("Tip: /learn to discover a feature (0/");
  screen.type("help\r").await("  /[q]uit              Exit chat\n\nNAVIGATION");
  screen.type("/nope\r").await("Unknown command: /nope\nType 'help' for available commands.");
  screen.type("/sync\r").await("Syncing contacts...\n(Sync status will appear here)");
  // The c must land after the b although left was pressed before it, and the half-typed line must
  // outlive the clearing of the screen.
  screen.type("ab").press("left").press("ctrl+l").await_gone("Syncing").type("c").await("> abc");
  screen.press("esc").await_gone("kinfolio chat").choose("Chat").await("kinfolio chat");
  EXPECT_EQ(screen.type("BYE\r").await_exit(), 0);
  // A terminal left in raw mode would stay without echo and line editing after the program has
  // ended.
  EXPECT_FALSE(screen.is_raw());
}

TEST_F(Chat, SearchesListAndBrowse) {
  add_two_johns();
  // Twelve people, Z10 to Z21. A result list stops at ten entries, so the tenth is Z19 and two
  // more are counted. With the two Johns there are 14 contacts, of which /l leaves out four.
  for (int i = 10; i < 22; ++i) home.add_person("Zed", fmt::format("Z{}", i));
  Terminal screen = open_chat();
  screen.type("/s zed\r").await("  10. Zed Z19\n  ... and 2 more\n").await("→ Or refine:");
  // In a typed chat search "at" is an ordinary word, so this finds nobody although John Doe works
  // at Acme. The assistant's searches further down treat it as a marker.
  screen.type("/s john at acme\r").await("No matches for 'john at acme'.");
  // After a search without matches there is nothing to browse, even though the one before it found
  // twelve people.
  screen.type("/b\r").await("No results to browse. Use /search first.");
  screen.type("/l\r").await("You have 14 contacts:").await("... and 4 more");
  screen.type("/s JOHN\r")
      .await(
          "Found 2 contacts:\n\n  1. John Doe (jd@example.org) - Chef at Acme\n  2. John Roe\n\n"
          "→ /browse to view and take action on these contacts");
  screen.type("/b\r").await_gone("kinfolio chat").await("1/2").press("q").await("kinfolio chat");
  // A single match opens the browser at once, without /browse. In there a small q returns to the
  // chat and a capital Q ends the program.
  screen.type("/s roe\r").await_gone("kinfolio chat").await("1/1");
  EXPECT_EQ(screen.press("Q").await_exit(), 0);
}

// Ann and Bob share one phone number in two spellings, and the expected table gives it to Ann.
// Bob's 555-0199 has the same digits as the handle 5550199, yet that handle must stay unknown.
TEST_F(Chat, RecentMatchesHandlesToContacts) {
  const Uuid ann = home.add_person("Ann", "Lee");
  home.add_phone(ann, "(415) 555-0100");
  home.add_email(ann, "ann@example.org");
  const Uuid bob = home.add_person("Bob", "Young");
  home.add_phone(bob, "+1 415 555 0100");
  home.add_phone(bob, "555-0199");
  Terminal screen = open_chat();
  // Asked before the messages fixture is made: the answer is an empty result and not an error.
  screen.type("/r 1\r").await("No messages found in the last 1 day.");

  test::MessagesFixture messages(home.path());
  const auto hours_ago = [](int hours) {
    return Timestamp::now().plus_seconds(-hours * kSecondsPerHour);
  };
  // Ages count whole spans of 24 hours: 1 hour is today, 30 hours are 1 day and 80 hours are 3
  // days. 200 hours lie outside the default window of 7 days, which is 168 hours, so that handle
  // is missing from the table.
  messages.add({"5550199", "a", hours_ago(1)});
  messages.add({"+14155550100", "b", hours_ago(30)});
  // The capitals test that addresses match regardless of case. No chat is added for this handle,
  // so its service is shown as plain "Message".
  messages.add({"ANN@example.org", "c", hours_ago(80)});
  messages.add({"+14155550111", "d", hours_ago(200)});
  messages.add_chat("5550199", "SMS");
  messages.add_chat("+14155550100", "iMessage");
  screen.type("/r 1\r").await("1 message, none matched to contacts.");
  // The summary counts handles: Ann's number and her address make "2 contacts", while browsing
  // them afterwards opens just one person.
  screen.type("/r\r").await(
      "Recent contacts (last 7 days):\n\n"
      "  5550199              today         SMS  (unknown)\n"
      "  Ann Lee              1 day ago     iMessage\n"
      "  Ann Lee              3 days ago    Message\n\n"
      "2 contacts, 1 unknown. /browse to view details.");
  screen.type("/b\r").await_output("Browsing 1 contact...");
}

TEST_F(Chat, LearningCountsAndTeachingDoesNot) {
  Terminal screen = open_chat();
  screen.type("/teach sync\r").await("TUTORIAL: ").await("STEPS:\n  1. ");
  screen.type("/teach zzz\r").await("No tutorial found for 'zzz'. Try:\n  /teach search");
  // The count starts at one here, so the tutorial shown by /teach before it was not counted.
  screen.type("/learn\r").await("LEARN: ").await("Progress: 1/");
  // Marks the whole table as learned while the chat is running. The next tip and the next /learn
  // must notice this, so the chat cannot rely on counts read at its start.
  home.sql("UPDATE learn_something SET times_learned = 1");
  screen.type("/clear\r").await("Tip: /learn to refresh your memory").await_gone("LEARN: ");
  screen.type("/learn\r").await("REFRESHER: ");
}

// Wraps one message in the answer format of a chat completion, as the single entry of "choices".
std::string reply_with(const json::Object& message) {
  const json::Array choices{json::Object().add("message", message)};
  return test::http_answer(200, json::write(json::Object().add("choices", choices)));
}

std::string says(std::string_view content) {
  return reply_with(json::Object().add("content", content));
}

/// Each tool's name serves as the id of its call.
std::string calls(const std::vector<std::pair<const char*, const char*>>& tools) {
  json::Array list;
  for (const auto& [name, arguments] : tools) {
    // The arguments are passed as a string that itself holds JSON, as this format requires, so a
    // test can send an empty or oddly spaced text and see how it is handled.
    const json::Object function = json::Object().add("name", name).add("arguments", arguments);
    list.emplace_back(
        json::Object().add("id", name).add("type", "function").add("function", function));
  }
  // The text beside the calls is there to be ignored: the history expected further down has null
  // as the content of such a message.
  return reply_with(json::Object().add("content", "dropped").add("tool_calls", list));
}

std::string searches(const char* arguments) { return calls({{"suggest_search", arguments}}); }

// Returns a copy, because the parsed document is gone at the end of the statement. The request
// must be a chat request, whose body has a messages array.
json::Array messages_of(const test::Received& request) {
  return *must(json::parse(request.body)).find("messages")->get_if<json::Array>();
}

// Walks through the history with the set of call ids still waiting for an answer. After calls A
// and B, the answers A and B empty the set and the result is false. If a user message follows A
// directly, it removes nothing while B is still open, and the result is true.
bool has_unanswered_call(const test::Received& request) {
  std::set<std::optional<std::string>> open;
  for (const json::Value& message : messages_of(request)) {
    // The erase has to come first in the condition, as it also ticks off the answered call. A
    // message without a tool_call_id looks up an empty optional and so removes nothing.
    if (open.erase(message.find_text("tool_call_id")) == 0 && !open.empty()) return true;
    const json::Value* list = message.find("tool_calls");
    if (list == nullptr) continue;
    for (const json::Value& call : *list->get_if<json::Array>()) open.insert(call.find_text("id"));
  }
  // Calls at the very end of the history have no message after them that could expose them, so
  // they are caught here.
  return !open.empty();
}

// The exact end of a request body, from the bracket that closes the messages. It is compared byte
// by byte, so the order of the keys and the wording both count. The delimiter j is needed because
// some descriptions end in a parenthesis followed by a quote, which would close a plain raw
// string.
constexpr char kToolTable[] =
    R"j(],"tools":[{"type":"function","function":{"name":"suggest_search",)j"
    R"j("description":"Search contacts. Use location for cities/states, organization for )j"
    R"j(companies, name for people, query for general terms.",)j"
    R"j("parameters":{"properties":{"location":{"description":"City or state (e.g., 'miami', )j"
    R"j('texas')","type":"string"},"name":{"description":"Person's name","type":"string"},)j"
    R"j("organization":{"description":"Company name (e.g., 'google', 'att')","type":"string"},)j"
    R"j("query":{"description":"General search terms (searches all fields)","type":"string"}},)j"
    R"j("required":[],"type":"object"}}},{"type":"function","function":{"name":"suggest_list",)j"
    R"j("description":"Suggest the list command to show all contacts.",)j"
    R"j("parameters":{"properties":{},"required":[],"type":"object"}}},{"type":"function",)j"
    R"j("function":{"name":"suggest_show","description":"Suggest showing a specific contact's )j"
    R"j(details.","parameters":{"properties":{"name":{"description":"Contact name to show",)j"
    R"j("type":"string"}},"required":["name"],"type":"object"}}},{"type":"function",)j"
    R"j("function":{"name":"suggest_messages","description":"Suggest viewing messages with a )j"
    R"j(contact.","parameters":{"properties":{"contact":{"description":"Contact name to view )j"
    R"j(messages with","type":"string"}},"required":["contact"],"type":"object"}}},)j"
    R"j({"type":"function","function":{"name":"suggest_recent","description":"Suggest viewing )j"
    R"j(recently messaged contacts (iMessage/SMS).",)j"
    R"j("parameters":{"properties":{"days":{"description":"Number of days to look back )j"
    R"j((default: 7)","type":"integer"}},"required":[],"type":"object"}}},{"type":"function",)j"
    R"j("function":{"name":"suggest_browse","description":"Suggest browsing previous search )j"
    R"j(results in TUI.","parameters":{"properties":{},"required":[],"type":"object"}}}],)j"
    R"j("tool_choice":"auto"})j";

class ChatAssistant : public Chat {
 protected:
  /// Against a service that plays `replies` and, like a real one, refuses unanswered tool calls.
  Terminal open_assistant(std::deque<std::string> replies, const std::string& key = "secret") {
    // The handler owns the script and uses up one reply per accepted request. A refused request
    // leaves the script as it is, and an empty script is answered with 400, so a surplus request
    // surfaces as an AI error on the screen.
    service_.emplace([script = std::move(replies)](const test::Received& request) mutable {
      if (script.empty() || has_unanswered_call(request)) return test::http_answer(400, "refused");
      std::string reply = std::move(script.front());
      script.pop_front();
      return reply;
    });
    must(home.db().set_setting("ai_provider", "remote"));
    home.set_env("AI_API_KEY", key);
    home.set_env("AI_API_URL", service_->url());
    // No endpoint is given, so the target that the first test expects, /v1/chat/completions, is
    // the program's own default.
    home.set_env("AI_API_ENDPOINT", std::nullopt);
    return open_chat();
  }

  // Needs open_assistant to have been called, since there is no server before that.
  std::vector<test::Received> requests() const { return service_->received(); }

  /// The last request's messages after the system prompt.
  std::vector<std::string> conversation() const {
    std::vector<std::string> lines;
    // Looping over this call is sound because messages_of returns its own array, independent of
    // the temporary list of requests.
    for (const json::Value& message : messages_of(requests().back())) {
      lines.push_back(json::write(message));
    }
    // The first message is the system prompt, which the first test checks by itself.
    lines.erase(lines.begin());
    return lines;
  }

 private:
  // As a member of the fixture the server outlives the Terminal, which is a local variable of the
  // test.
  std::optional<test::FakeServer> service_;
};

TEST_F(ChatAssistant, TheRequestHasThePromptAndTheToolsAndNoContactData) {
  add_two_johns();
  // The blank in "{ }" shows later that the arguments go back to the service exactly as they came.
  Terminal screen = open_assistant({calls({{"suggest_recent", "{}"}, {"suggest_list", "{ }"}}),
                                    says("Here.\n/quit"), says("Welcome.")});
  screen.await("AI is enabled.").type("everyone\r");
  // Two commands were queued but just the last one, /list, is run. The line "/quit" in the reply
  // is neither shown nor obeyed, although the history keeps it.
  screen.await("> everyone\nHere.\n→ /list\n\nYou have 2 contacts:");
  screen.type("thanks\r").await("Welcome.\n(Try: /search <term> or /list)");

  const test::Received request = requests().back();
  EXPECT_EQ(request.method + request.target, "POST/v1/chat/completions");
  EXPECT_EQ(request.headers.at("authorization"), "Bearer secret");
  EXPECT_EQ(request.headers.at("content-type"), "application/json");
  EXPECT_THAT(request.body,
              StartsWith(R"({"model":"gpt-4o-mini","messages":[{"role":"system","content":)"
                         R"("# Kinfolio Assistant\n\nYou help users search their contacts.)"));
  // The prompt is followed directly by the user's message, which leaves no room for contact data
  // between them.
  EXPECT_THAT(request.body, HasSubstr(R"(- Keep responses short\n"},{"role":"user")"));
  EXPECT_THAT(request.body, EndsWith(kToolTable));
  const std::string stop =
      ". STOP - do not call more tools. Respond to user now with a brief explanation.";
  // The match is exact, so it also proves that the contacts listed on the screen were not added to
  // the conversation.
  EXPECT_THAT(
      conversation(),
      ElementsAre(R"({"role":"user","content":"everyone"})",
                  R"({"role":"assistant","content":null,"tool_calls":[{"id":"suggest_recent",)"
                  R"("type":"function","function":{"name":"suggest_recent","arguments":"{}"}},)"
                  R"({"id":"suggest_list","type":"function","function":{"name":"suggest_list",)"
                  R"("arguments":"{ }"}}]})",
                  R"({"role":"tool","content":"Command queued: /recent)" + stop +
                      R"(","tool_call_id":"suggest_recent"})",
                  R"({"role":"tool","content":"Command queued: /list)" + stop +
                      R"(","tool_call_id":"suggest_list"})",
                  R"({"role":"assistant","content":"Here.\n/quit"})",
                  R"({"role":"user","content":"thanks"})"));
}

TEST_F(ChatAssistant, ItsSearchesReadInAndAtAsMarkers) {
  add_two_johns();
  // Five replies for three turns: a search takes two, the call and then the text after its result,
  // while "Hm." makes no call and is a turn by itself.
  Terminal screen =
      open_assistant({searches(R"({"name":"john","organization":"acme"})"), says(""), says("Hm."),
                      searches(R"({"name":"john","location":"rome"})"), says("")});
  screen.type("one\r").await("1/1").await("John Doe").press("q").await("kinfolio chat");
  // Without a call from the assistant, the chat derives a search from the user's own words. The
  // notice is looked for in the output, since the browser takes over the screen at once.
  screen.type("who works at Acme\r").await_output("(AI didn't search - trying: /search at Acme)");
  screen.await("1/1").await("John Doe").press("q").await("kinfolio chat");
  screen.type("three\r").await("1/1").await("John Roe");
  EXPECT_EQ(screen.press("Q").await_exit(), 0);
}

TEST_F(ChatAssistant, AnEmptySearchIsRetriedOnceAndEveryCallIsAnswered) {
  Terminal screen =
      open_assistant({searches(R"({"name":"jon smyth"})"), says("Looking."),
                      calls({{"suggest_search", R"({"name":"jon"})"}, {"suggest_list", ""}}),
                      says("Still here.")});
  // The second search comes from a reply to the feedback message. Of the two calls in that reply
  // the chat runs just the search, and a second failure starts no further attempt.
  screen.type("find jon\r")
      .await(
          "No matches for 'jon smyth'.\n\nTrying simpler search...\n→ /search jon\n\n"
          "No matches for 'jon'.");
  EXPECT_EQ(must(json::parse(conversation().back())).find_text("content"),
            "[System feedback]: No matches for '/search jon smyth'. The user originally asked: "
            "\"find jon\". Suggest a simpler search.");
  // The server would refuse this request if either call of the retry had been left without an
  // answer.
  screen.type("hello\r").await("Still here.");
  // One request for the question, one with the tool's answer, one with the feedback and one for
  // "hello".
  EXPECT_EQ(requests().size(), 4U);
  EXPECT_THAT(requests().back().body, HasSubstr("Alternative command: /search jon"));
}

TEST_F(ChatAssistant, SuggestionsOpenScreensOrAreOnlyShown) {
  home.add_phone(home.add_person("Ann", "Lee"), "4155550100");
  test::MessagesFixture(home.path()).add({"+14155550100", "Lunch at noon?"});
  Terminal screen = open_assistant(
      {calls({{"suggest_recent", R"({"days":30})"}}), says(""), calls({{"suggest_browse", ""}}),
       says(""), calls({{"suggest_messages", R"({"contact":"zed"})"}}), says(""),
       calls({{"suggest_messages", R"({"contact":"ann"})"}}), says("")});
  // Some suggestions are only displayed: /recent 30 appears as a command to type and is not run.
  screen.type("a\r").await("→ /recent 30\n\nCommand: /recent 30");
  screen.type("b\r").await("No results to browse. Run a search first.");
  screen.type("c\r").await("No contact found matching 'zed'");
  // A capital Q in a thread opened from the chat leads back to the chat, unlike in the contact
  // browser, where it ends the program.
  screen.type("d\r").await("Lunch at noon?").press("Q").await("kinfolio chat");
}

TEST_F(ChatAssistant, EveryFailureIsOneLineAndTheNextTurnWorks) {
  const std::string whole = says("never shown");
  // Each case has the replies it uses up and the start of the error it must show. An empty text
  // leaves the wording open, as for the reply cut off five bytes early and the one of 17 << 20, or
  // 17,825,792, characters. The 100,000 open brackets must fail as bad JSON and not exhaust the
  // stack. Tool names are case-sensitive, and the last case gives up after five rounds of calls.
  const std::pair<std::deque<std::string>, const char*> cases[] = {
      {{test::http_answer(401, "bad\nkey")}, "API error 401 Unauthorized: bad key\n"},
      {{test::http_answer(599, "busy")}, "API error 599 <unknown status code>: busy\n"},
      {{whole.substr(0, whole.size() - 5)}, ""},
      {{test::http_answer(200, "<html>")}, "error decoding response body\n"},
      {{test::http_answer(200, std::string(100'000, '['))}, "error decoding response body\n"},
      {{says(std::string(17 << 20, 'x'))}, ""},
      {{test::http_answer(200, R"({"choices":[]})")}, "No completion choices returned\n"},
      {{calls({{"Suggest_list", ""}, {"suggest_list", ""}})}, "Unknown tool: Suggest_list\n"},
      {std::deque<std::string>(5, calls({{"suggest_list", ""}})), "Too many iterations\n"}};
  // All cases share one script, so a case that took one reply too many or too few would shift the
  // answers of the turns after it.
  std::deque<std::string> script;
  for (const auto& [replies, error] : cases)
    script.insert(script.end(), replies.begin(), replies.end());
  script.push_back(says("All well."));

  Terminal screen = open_assistant(std::move(script));
  int turn = 0;
  for (const auto& [replies, error] : cases) {
    // The number makes each prompt unique, so the await cannot be met by the error of an earlier
    // turn.
    const std::string request = fmt::format("turn{}", ++turn);
    screen.type(request + "\r").await(fmt::format("> {}\nAI error: {}", request, error));
  }
  // This also needs a clean history: a call left open by the unknown tool or by the five rounds
  // would be refused here.
  screen.type("last\r").await("> last\nAll well.");
}

TEST_F(ChatAssistant, ControlCharactersNeverReachTheTerminal) {
  // An escape character followed by a bracket starts a terminal command, here one that sets the
  // window title. It is tried in an error body, in a tool's argument and in a reply.
  Terminal screen = open_assistant({test::http_answer(500, "\x1b]0;body\a"),
                                    calls({{"suggest_messages", R"({"contact":"\u001b]0;tool"})"}}),
                                    says("\x1b]0;text\a")});
  screen.type("a\r").await("]0;body").type("b\r").await("]0;text").await("No contact found");
  // Checks the raw output, because a terminal would swallow such a sequence and the screen would
  // not show it.
  EXPECT_THAT(screen.output(), Not(HasSubstr("\x1b]")));
}

TEST_F(ChatAssistant, AKeyWithALineBreakIsNeverSentOrShown) {
  // The line break would turn the rest of the key into a header of its own. The turn must fail
  // before anything is sent, and without quoting the key.
  Terminal screen = open_assistant({says("sent")}, "secret\r\nX-Injected: 1");
  screen.type("hello\r").await("AI error: ");
  EXPECT_TRUE(requests().empty());
  EXPECT_THAT(screen.output(), Not(HasSubstr("secret")));
}

TEST_F(ChatAssistant, ALongPastedLineArrivesWhole) {
  // The word has five letters in seven bytes, so the line is 14,000 bytes long, and reads of a
  // fixed size can end in the middle of a letter.
  const std::string line = text::repeat("pâté.", 2000);
  Terminal screen = open_assistant({says("Got it.")});
  // Waiting for the prompt makes sure that the chat is reading its input before the paste arrives.
  screen.await("\n>").type(line + "\r").await("Got it.");
  EXPECT_EQ(must(json::parse(conversation().back())).find_text("content"), line);
}

}  // namespace
}  // namespace kinfolio
