/*
 * Takes one plain-language request through the model and acts on the answer. run_ai_turn prints
 * the reply, then either follows the suggested command or builds a search from the request itself.
 * A suggested search that leaves session.last_results empty leads to one more request to the model
 * for an alternative. Searches made here fill the same last_results as typed ones, so a later
 * /browse works on what the model's search found.
 */
#include "cli/chat/ai_turn.h"

#include "base/text.h"
#include "cli/chat/command.h"
#include "cli/chat/help.h"
#include "cli/chat/reply_text.h"
#include "cli/chat/results.h"
#include "cli/contacts/message_thread.h"

namespace kinfolio::cli::chat {
namespace {

using Kind = ChatCommand::Kind;
using ui::Exit;

// Each width must cover its waiting text, or the end of that text stays on screen: "Thinking..."
// takes 11 columns and "Suggesting alternative..." takes 25.
constexpr size_t kThinkingWidth = 12;
constexpr size_t kSuggestingWidth = 25;

// Overwrites the current line with blanks between two carriage returns, so the next output starts
// in the first column. Call it before printing anything else, while the cursor is still on the
// line of the waiting text.
Result<void> erase_waiting_text(size_t width) {
  return ui::print("\r{}\r", text::repeat(" ", width));
}

Result<void> print_answer(std::string_view answer) {
  if (answer.empty()) return {};
  return ui::print("{}\n", ui::Lines{answer});
}

Result<ChatCommand> announce(const std::string& suggestion) {
  TRY(ui::print("→ {}\n\n", suggestion));
  return ChatCommand::parse(suggestion);
}

// Asks for another command only once per turn. A failed request counts as no reply, and of the
// commands that come back only a search with terms is carried out; others are announced and left.
// The search is called directly rather than through follow_suggestion, so a second miss ends the
// turn instead of asking again.
Result<Exit> try_alternative(ChatSession& session, ai::AiChatSession& assistant,
                             const ai::CommandFeedback& feedback) {
  TRY(ui::print("\nSuggesting alternative..."));
  const auto reply = assistant.provide_feedback(feedback).value_or(std::nullopt);
  TRY(erase_waiting_text(kSuggestingWidth));
  if (!reply) return Exit::Back;

  const ai::AiChatResult alternative = read_alternative(*reply);
  TRY(print_answer(alternative.response));
  if (!alternative.suggested_command) return Exit::Back;
  const ChatCommand command = TRY(announce(*alternative.suggested_command));
  if (command.kind != Kind::Search || command.text.empty()) return Exit::Back;
  return do_search_with_prompt(session, command.text, QueryForm::WithMarkers);
}

Result<Exit> open_results(ChatSession& session) {
  const size_t count = session.last_results.size();
  if (count == 0) return back_after(ui::print("No results to browse. Run a search first.\n"));
  TRY(ui::print("Opening {} contact{}...\n\n", count, text::plural(count)));
  return browse_last_results(session);
}

Result<void> open_messages(ChatSession& session, const std::string& query) {
  if (query.empty()) return {};
  // With a limit of 1, the first hit is opened without asking, even when several contacts match.
  const auto hits = TRY(session.db.search_persons_multi(text::split_words(query), Case::Ignore, 1));
  if (hits.empty()) return ui::print("No contact found matching '{}'\n", query);
  const std::optional<ContactDetail> detail = TRY(session.db.get_contact_detail(hits.front().id));
  if (!detail) return {};
  TRY(ui::print("Opening messages for {}...\n\n", detail->person.display_name.value_or(query)));
  // Even its quit key only leads back to the chat.
  ignore_failure(show::show_messages_screen(session.db, *detail));
  return show_welcome(session);
}

/// The model may have the chat search and open screens. All else is left for the user to type.
Result<Exit> follow_suggestion(ChatSession& session, ai::AiChatSession& assistant,
                               const std::string& suggestion, const std::string& request) {
  const ChatCommand command = TRY(announce(suggestion));
  switch (command.kind) {
    case Kind::Search: {
      if (command.text.empty()) return Exit::Back;
      const Exit exit = TRY(do_search_with_prompt(session, command.text, QueryForm::WithMarkers));
      // A search that failed also leaves the list empty, so it leads to an alternative just as a
      // search without hits does.
      if (!session.last_results.empty()) return exit;
      return try_alternative(session, assistant,
                             ai::CommandFeedback::no_results(suggestion, request));
    }
    case Kind::Browse: return open_results(session);
    case Kind::List: return back_after(do_list_with_prompt(session));
    case Kind::Add:
      return back_after(
          ui::print("To add a contact, use: /add\nThis will open the interactive add form.\n"));
    case Kind::Messages: return back_after(open_messages(session, command.text));
    // Kinds such as Quit, Sync or Clear are printed but not run, so the model cannot close the
    // chat by suggesting /quit.
    default: return back_after(ui::print("Command: {}\n", suggestion));
  }
}

Result<Exit> search_without_suggestion(ChatSession& session, const std::string& request) {
  const std::optional<std::string> query = fallback_query(request);
  if (!query) return back_after(ui::print("(Try: /search <term> or /list)\n"));
  TRY(ui::print("(AI didn't search - trying: /search {})\n", *query));
  return do_search_with_prompt(session, *query, QueryForm::WithMarkers);
}

}  // namespace

Result<Exit> run_ai_turn(ChatSession& session, ai::AiChatSession& assistant,
                         const std::string& request) {
  TRY(ui::print("Thinking..."));
  const Result<ai::AiChatResult> reply = assistant.chat(request);
  // Erased before the reply is examined, so that an error message does not run into the waiting
  // text either.
  TRY(erase_waiting_text(kThinkingWidth));
  if (!reply) return back_after(ui::print("AI error: {}\n\n", reply.error().message));

  // Command lines are left out of the answer because announce prints the suggested command on its
  // own after an arrow.
  TRY(print_answer(without_command_lines(reply->response)));
  const Result<Exit> outcome =
      reply->suggested_command
          ? follow_suggestion(session, assistant, *reply->suggested_command, request)
          : search_without_suggestion(session, request);
  // The user did not ask for that command, so its failure does not end the chat.
  if (outcome.value_or(Exit::Back) == Exit::Quit) return Exit::Quit;
  return back_after(ui::print("\n"));
}

}  // namespace kinfolio::cli::chat
