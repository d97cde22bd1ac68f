/*
 * Runs the main menu as a loop: `choose_item` draws the list and returns a table entry, and
 * `run_menu` calls that entry's action with the database. Actions share one signature and answer
 * Back or Quit; `then_back` adapts commands that return no such answer. An action's error is shown
 * and the menu comes back, so `run_menu` itself fails only when there is no terminal.
 */
#include "cli/menu.h"

#include <array>

#include "cli/chat/chat.h"
#include "cli/contacts/add.h"
#include "cli/contacts/browse.h"
#include "cli/contacts/cleanup.h"
#include "cli/contacts/detail.h"
#include "cli/contacts/import/import.h"
#include "cli/contacts/menu_actions.h"
#include "cli/contacts/search.h"
#include "cli/gateway/approve.h"
#include "cli/messages/command.h"
#include "cli/setup/setup.h"
#include "cli/sync/command.h"
#include "cli/task/all_tasks.h"
#include "cli/ui/prompts.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::menu {
namespace {

/// For an action that cannot ask for the program to end.
Result<ui::Exit> then_back(Result<void> action) {
  // An error leaves the function here and reaches the loop in `run_menu`, which prints it; only
  // success becomes Back.
  TRY(std::move(action));
  return ui::Exit::Back;
}

/// The answer as typed; empty when the question was cancelled.
Result<std::string> prompt_for_input(const std::string& message) {
  // Cancelling and entering nothing look the same to the callers, which both take an empty answer
  // as a wish to go back.
  return TRY(ui::ask_text({.message = message, .ctrl_c = ui::CtrlC::Cancels})).value_or("");
}

Result<ui::Exit> browse_all(Database& db) { return list::run_browse_command(db, {}); }

Result<ui::Exit> show_contact(Database& db) {
  const std::string name = TRY(prompt_for_input("name: "));
  if (name.empty()) return ui::Exit::Back;
  return show::run_show(db, name);
}

Result<ui::Exit> open_gateway(Database& db) {
  if (TRY(db.count_pending_queue()) > 0) return gateway::approve::run_approve(db);
  TRY(ui::print("No pending messages in gateway queue.\n"));
  // The menu clears the screen before it is drawn again, so without this pause the message would
  // vanish at once.
  ui::wait_for_continue();
  return ui::Exit::Back;
}

Result<ui::Exit> sync_contacts(Database& db) {
  return then_back(sync::run_sync(db, "mac", sync::Mode::Write));
}

Result<ui::Exit> search_messages(Database& db) {
  const std::string query = TRY(prompt_for_input("search: "));
  if (query.empty()) return ui::Exit::Back;
  // The empty last argument means that no earliest date limits the search.
  return then_back(messages::macos::run_messages(db, query, std::nullopt));
}

struct MenuItem {
  std::string_view label;
  // A plain function pointer, so a lambda in the table must not capture anything; what an action
  // needs has to come through the database argument or be fixed in its body.
  Result<ui::Exit> (*action)(Database&);
};

// The order here is the order on the screen, and the index of the user's choice is used directly
// as an index into this table. The array takes its size from the list, so a new entry needs no
// count to be changed.
constexpr auto kItems = std::to_array<MenuItem>({
    {"Chat", chat::run_chat},
    {"Tasks", task::run_task_list},
    {"Gateway", open_gateway},
    {"Browse", browse_all},
    {"Browse by Tag", browse_by_tag},
    {"Search", search_contacts},
    {"Show", show_contact},
    {"Add", [](Database& db) { return then_back(add::run_add(db, {})); }},
    {"Import", [](Database& db) { return then_back(import::run_guided_import(db)); }},
    {"Missing Email", [](Database& db) { return search::run_missing_search(db, "email"); }},
    {"Missing Phone", [](Database& db) { return search::run_missing_search(db, "phone"); }},
    {"Cleanup", [](Database& db) { return then_back(cleanup::run_cleanup(db)); }},
    {"Sync", sync_contacts},
    {"Messages", search_messages},
    {"Setup", [](Database& db) { return then_back(setup::run_setup(db)); }},
    {"Quit", [](Database&) -> Result<ui::Exit> { return ui::Exit::Quit; }},
});

/// Null when the user left the menu, or when it cannot be shown.
const MenuItem* choose_item(Database& db) {
  ui::ListPrompt prompt{.message = "kinfolio",
                        .page_size = kItems.size(),
                        .filter = ui::Switch::Off,
                        .vim_keys = ui::Switch::On};
  // Counted anew each time the menu is shown, so the number follows what was approved in between.
  // A failed count reads as 0, which hides the number but keeps the menu usable.
  const int64_t waiting = db.count_pending_queue().value_or(0);
  for (const MenuItem& item : kItems) {
    std::string& label = prompt.options.emplace_back(item.label);
    // The entry is recognised by its function and not by its label, so it can be renamed freely.
    // With 3 messages waiting, it reads "Gateway (3)".
    if (item.action == open_gateway && waiting > 0) label += fmt::format(" ({})", waiting);
  }
  ignore_failure(ui::clear_screen());
  // An error of the prompt and a cancelled prompt both become an absent choice, and so a null
  // result that ends the menu.
  const std::optional<size_t> chosen = ui::ask_choice(prompt).value_or(std::nullopt);
  // The pointer stays valid after the return because the table has static storage.
  return chosen ? &kItems[*chosen] : nullptr;
}

}  // namespace

Result<void> run_menu(Database& db) {
  // Tested before anything is drawn, so a script or pipe gets a message naming the subcommands
  // instead of a prompt it cannot answer.
  if (!platform::input_is_terminal()) {
    return fail(
        "Interactive menu requires a terminal. Use subcommands for non-interactive use:\n"
        "  kinfolio list\n"
        "  kinfolio search <query>\n"
        "  kinfolio show <name>\n"
        "  Run 'kinfolio --help' for all options.");
  }
  while (const MenuItem* item = choose_item(db)) {
    ignore_failure(ui::clear_screen());
    const Result<ui::Exit> exit = item->action(db);
    if (!exit) {
      ui::eprint("\nError: {}\n", ui::Lines{exit.error().message});
      // Holds the error on the screen until the user has read it, since the next round clears the
      // screen. After that, as after Back, the loop shows the menu again.
      ui::wait_for_continue();
    } else if (*exit == ui::Exit::Quit) {
      break;
    }
  }
  return {};
}

}  // namespace kinfolio::cli::menu
