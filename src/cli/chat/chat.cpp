/*
 * Runs the chat prompt: reads a line, parses it into a ChatCommand and carries it out, until the
 * user leaves. run_chat owns the session and the editor for the whole visit, so results, history
 * and the assistant carry over from line to line. Esc and Ctrl+C give Exit::Back, while an
 * Exit::Quit from a command is handed to the caller. An error returned by a command ends the chat
 * as well, so a command that should let it go on has to print its failure and return success.
 */
#include "cli/chat/chat.h"

#include "base/text.h"
#include "cli/chat/ai_turn.h"
#include "cli/chat/command.h"
#include "cli/chat/help.h"
#include "cli/chat/line_editor.h"
#include "cli/chat/recent.h"
#include "cli/chat/results.h"
#include "cli/chat/tutorials.h"

namespace kinfolio::cli::chat {
namespace {

using Kind = ChatCommand::Kind;
using ui::Exit;
using ui::KeyCode;

/// Absent when the user leaves the chat.
Result<std::optional<std::string>> read_line(const ChatSession& session, LineEditor& editor) {
  // The guard lives only as long as this call, so raw mode covers the typing and not the command
  // that follows, which prints or opens screens of its own.
  const ui::RawModeGuard raw_mode = TRY(ui::RawModeGuard::create());
  TRY(ui::print(kPrompt));
  while (true) {
    const ui::Key key = TRY(platform::read_key());
    if (key.is(KeyCode::Enter, KeyCode::Esc) || key.is_control('c')) {
      // The carriage return is written out because raw mode may not add one to a newline.
      TRY(ui::print("\r\n"));
      // Enter on an empty line gives an empty string, not nullopt: it parses to Kind::Empty and
      // simply brings the next prompt.
      if (!key.is(KeyCode::Enter)) return std::nullopt;
      return editor.take_line();
    }
    // The welcome page clears the screen, prompt included, so the redraw has to come after it to
    // bring back the prompt and the half-typed line.
    if (key.is_control('l')) TRY(show_welcome(session));
    TRY(ui::print(key.is_control('l') ? editor.redraw() : editor.edit(key)));
  }
}

// Typed searches use PlainWords, so "/search at acme" looks for both words, whereas the same
// search suggested by the model looks for an organization.
Result<Exit> search(ChatSession& session, const std::string& query) {
  if (query.empty()) return back_after(ui::print("Usage: /search <query>\n       /s john\n"));
  return do_search_with_prompt(session, query, QueryForm::PlainWords);
}

Result<Exit> browse(ChatSession& session) {
  const size_t count = session.last_results.size();
  if (count == 0) return back_after(ui::print("No results to browse. Use /search first.\n"));
  TRY(ui::print("Browsing {} contact{}...\n\n", count, text::plural(count)));
  return browse_last_results(session);
}

// Unknown slash commands arrive here too, since the parser returns them as Text. With an assistant
// "/foo" goes to the model; without one it is reported as unknown.
Result<Exit> answer(ChatSession& session, const std::string& request) {
  if (session.ai) return run_ai_turn(session, *session.ai, request);
  return back_after(
      ui::print("Unknown command: {}\nType 'help' for available commands.\n\n", request));
}

Result<Exit> placeholder(std::string_view job, std::string_view subject) {
  return back_after(ui::print("{}...\n({} will appear here)\n\n", job, subject));
}

Result<Exit> messages_placeholder(const std::string& query) {
  if (query.empty()) return back_after(ui::print("Usage: messages <query>\n       m hello\n\n"));
  return placeholder(fmt::format("Searching messages for '{}'", query), "Message results");
}

// Search, Browse and Text pass on the Exit they receive, which may be Quit; the other commands
// lead back to the prompt. There is no default label, so a compiler that checks enum switches can
// point out a new Kind without a case.
Result<Exit> run_command(ChatSession& session, const ChatCommand& command) {
  // clang-format off
  switch (command.kind) {
    case Kind::Help:     return back_after(print_help(session));
    case Kind::Search:   return search(session, command.text);
    case Kind::Browse:   return browse(session);
    case Kind::List:     return back_after(do_list_with_prompt(session));
    case Kind::Add:      return placeholder("Adding new contact", "Add contact form");
    case Kind::Import:   return placeholder("Import contacts from CSV", "Import wizard");
    case Kind::Sync:     return placeholder("Syncing contacts", "Sync status");
    case Kind::Messages: return messages_placeholder(command.text);
    case Kind::Recent:   return back_after(show_recent(session, command.days));
    case Kind::Bridge:   return placeholder("Bridge status", "Bridge status");
    case Kind::Setup:    return placeholder("Opening setup", "Setup wizard");
    case Kind::Learn:    return back_after(learn_next(session.db));
    case Kind::Teach:    return back_after(teach(session.db, command.text));
    case Kind::Clear:    return back_after(show_welcome(session));
    case Kind::Quit:     return Exit::Quit;
    case Kind::Text:     return answer(session, command.text);
    case Kind::Empty:    break;
  }
  // clang-format on
  return Exit::Back;
}

}  // namespace

Result<Exit> run_chat(Database& db) {
  // Failing to load the assistant is treated like having none: the chat still opens, with commands
  // only.
  ChatSession session{.db = db, .ai = ai::AiChatSession::from_database(db).value_or(std::nullopt)};
  LineEditor editor;
  TRY(show_welcome(session));
  while (true) {
    const std::optional<std::string> line = TRY(read_line(session, editor));
    if (!line) return Exit::Back;
    if (TRY(run_command(session, ChatCommand::parse(*line))) == Exit::Quit) return Exit::Quit;
  }
}

}  // namespace kinfolio::cli::chat
