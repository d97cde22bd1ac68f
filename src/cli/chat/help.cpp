/*
 * Builds the welcome page and the help text, both of which depend on whether the session has an
 * assistant. The welcome page also carries a tip about learning progress, read from the database
 * on each showing. Other commands call show_welcome to restore the chat after the screen was used
 * for something else.
 */
#include "cli/chat/help.h"

#include "cli/ui/screen.h"

namespace kinfolio::cli::chat {
namespace {

// The bracketed letters are the short forms accepted by the parser, so keep them in step with
// kSlashWords. Each help block ends with a blank line, which lets print_help join them without
// separators.
constexpr std::string_view kCommandHelp = R"(
COMMANDS (prefix with /)
────────────────────────

  /[h]elp              Show this help
  /[s]earch <query>    Search contacts
  /[b]rowse            Browse last results in TUI
  /[l]ist              List all contacts
  /[a]dd               Add new contact
  /[i]mport            Import from CSV
  /[m]essages <query>  Search messages
  /[r]ecent [days]     Recent SMS/iMessage contacts
  /sync                Sync with Mac contacts
  /bridge              Show bridge status
  /setup               Configure settings
  /learn               Learn a new feature
  /teach <topic>       Get help on a topic
  /clear               Clear screen
  /[q]uit              Exit chat

)";

constexpr std::string_view kAssistantHelp = R"(CHAT
────

  Type naturally to interact with your contacts:
  "find contacts at Google"
  "show me Alice's details"
  "when did I last message Bob?"

)";

constexpr std::string_view kNavigationHelp = R"(NAVIGATION
──────────

  Up/Down             Command history
  Ctrl+L              Clear screen
  Ctrl+C / Esc        Cancel / go back

)";

// The tip is optional: a failed query drops it and does not keep the welcome page from showing.
void add_learning_tip(ui::Page& page, Database& db) {
  const Result<bool> has_learned_all = db.all_features_learned_once();
  // Tests whether the query succeeded; the answer itself is read below through the dereference.
  if (!has_learned_all) return;
  const Result<LearningStats> stats = db.get_learning_stats();
  if (stats && *has_learned_all) {
    page.add("Tip: /learn to refresh your memory on a feature ({}/{})\n", stats->learned,
             stats->total);
  } else if (stats) {
    page.add("Tip: /learn to discover a feature ({}/{} learned)\n", stats->learned, stats->total);
  }
  page.add("\n");
}

}  // namespace

Result<void> show_welcome(const ChatSession& session) {
  ui::Page page;
  page.add("kinfolio chat\n───────────────\n\n");
  if (session.ai) page.add("AI is enabled. Type naturally or use /commands.\n");
  page.add("Type /help for commands, /quit to exit.\n");
  if (!session.ai) page.add("(Run /setup to enable AI features)\n");
  page.add("\n");
  add_learning_tip(page, session.db);
  // Cleared only once the page is complete, so the database queries run while the old screen is
  // still visible.
  TRY(ui::clear_screen());
  return ui::print(page);
}

Result<void> print_help(const ChatSession& session) {
  ui::Page page;
  page.add_trusted(kCommandHelp);
  if (session.ai) page.add_trusted(kAssistantHelp);
  return ui::print(page.add_trusted(kNavigationHelp));
}

}  // namespace kinfolio::cli::chat
