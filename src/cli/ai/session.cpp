/*
 * Runs the exchange between user, model and tools over one growing list of messages. chat adds the
 * request and asks the provider until a reply has no tool calls; each call becomes a slash command
 * that is answered in the list but not run here. provide_feedback takes in what became of the
 * command and may ask for another.
 */
#include "cli/ai/session.h"

#include "cli/ai/remote.h"
#include "cli/ai/system_prompt.h"

namespace kinfolio::cli::ai {
namespace {

// Counts replies, not tool calls: one reply with three calls uses one of the five.
constexpr int kMaxCompletionsPerTurn = 5;

// Presses the model to answer in text, since chat ends well only on a reply without tool calls.
std::string queued(const std::string& command) {
  return fmt::format(
      "Command queued: {}. STOP - do not call more tools. Respond to user now with a brief "
      "explanation.",
      command);
}

std::string alternative(const std::string& command) { return "Alternative command: " + command; }

}  // namespace

Result<std::optional<AiChatSession>> AiChatSession::from_database(Database& db) {
  AiConfig config = TRY(AiConfig::load(db));
  if (!config.is_configured()) return std::nullopt;
  return AiChatSession(std::move(config));
}

AiChatSession::AiChatSession(AiConfig config)
    : messages_{{.role = Role::System, .content = kSystemPrompt}}, config_(std::move(config)) {}

Result<AiChatResult> AiChatSession::chat(std::string_view request) {
  messages_.push_back({.role = Role::User, .content = std::string(request)});
  const std::unique_ptr<AiProvider> provider = TRY(create_provider());
  std::optional<std::string> suggested_command;
  for (int completions = 0; completions < kMaxCompletionsPerTurn; ++completions) {
    const CompletionResult reply = TRY(provider->complete(messages_, get_all_tools()));
    if (reply.tool_calls.empty()) {
      const std::string answer = reply.content.value_or("");
      // An empty answer is returned but not stored, so no message without text or calls enters the
      // list.
      if (!answer.empty()) messages_.push_back({.role = Role::Assistant, .content = answer});
      return AiChatResult{answer, suggested_command};
    }
    // Each call already has its answer in the list here, so leaving at a failed outcome keeps the
    // conversation valid. The last command wins, within a reply and across replies.
    for (const Result<ToolResult>& outcome : answer_calls(reply.tool_calls, queued)) {
      suggested_command = TRY(outcome).command;
    }
  }
  return fail("Too many iterations");
}

Result<std::optional<AiChatResult>> AiChatSession::provide_feedback(
    const CommandFeedback& feedback) {
  messages_.push_back({.role = Role::User, .content = "[System feedback]: " + feedback.report});
  if (!feedback.asks_for_alternative) return std::nullopt;

  const std::unique_ptr<AiProvider> provider = TRY(create_provider());
  const CompletionResult reply = TRY(provider->complete(messages_, get_all_tools()));
  if (!reply.tool_calls.empty()) {
    // Here the first outcome counts, where chat keeps the last.
    const ToolResult first = TRY(answer_calls(reply.tool_calls, alternative).front());
    return AiChatResult{"Trying simpler search...", first.command};
  }
  if (!reply.content) return std::nullopt;
  messages_.push_back({.role = Role::Assistant, .content = reply.content});
  return AiChatResult{*reply.content};
}

Result<std::unique_ptr<AiProvider>> AiChatSession::create_provider() const {
  if (config_.provider != AiProviderKind::Remote) return fail("AI not configured");
  return std::make_unique<RemoteProvider>(TRY(RemoteProvider::create(config_)));
}

// Even a call that fails is answered: services refuse a conversation with an unanswered call.
std::vector<Result<ToolResult>> AiChatSession::answer_calls(const std::vector<ToolCall>& calls,
                                                            Acknowledgement acknowledge) {
  messages_.push_back({.role = Role::Assistant, .tool_calls = calls});
  std::vector<Result<ToolResult>> outcomes;
  for (const ToolCall& call : calls) {
    // The reference is used only within this pass, as the next emplace_back may move the elements.
    const Result<ToolResult>& outcome = outcomes.emplace_back(execute(call));
    const std::string answer = outcome ? acknowledge(outcome->command) : outcome.error().message;
    messages_.push_back({.role = Role::Tool, .content = answer, .tool_call_id = call.id});
  }
  return outcomes;
}

}  // namespace kinfolio::cli::ai
