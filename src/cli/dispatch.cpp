/*
 * Maps parsed command-line arguments to the handler that carries them out. `dispatch` visits the
 * command variant, and the `run` overload for the held type unpacks its fields, turns flags into
 * modes and calls the module concerned. Without a command, loose words become a search, and no
 * words open the menu. `dispatch` owns the database connection and lends it by reference, except
 * that the gateway handler moves it out.
 */
#include "cli/dispatch.h"

#include "base/text.h"
#include "cli/bridge/command.h"
#include "cli/contacts/add.h"
#include "cli/contacts/browse.h"
#include "cli/contacts/checkin.h"
#include "cli/contacts/detail.h"
#include "cli/contacts/import/import.h"
#include "cli/contacts/list.h"
#include "cli/contacts/search.h"
#include "cli/contacts/tag.h"
#include "cli/gateway/command.h"
#include "cli/learn.h"
#include "cli/menu.h"
#include "cli/messages/command.h"
#include "cli/photo/photo.h"
#include "cli/sync/command.h"

namespace kinfolio::cli {
namespace {

/// After a command's screen the program ends, whichever way the screen was left.
Result<void> ended(Result<ui::Exit> exit) {
  // A failure still goes up; just the `Exit` value is dropped, since no screen is left to use it.
  TRY(std::move(exit));
  return {};
}

Result<void> run(Database& db, const ListArgs& args) { return ended(list::run_list(db, args)); }

Result<void> run(Database& db, const BrowseArgs& args) {
  return ended(list::run_browse_command(db, args));
}

Result<void> run(Database& db, const SearchArgs& args) {
  return ended(search::run_search(db, args));
}

Result<void> run(Database& db, const ShowArgs& args) {
  return ended(show::run_show(db, args.identifier));
}

Result<void> run(Database& db, const AddArgs& args) { return add::run_add(db, args); }

Result<void> run(Database& db, const ImportArgs& args) {
  // The picker runs only if no file was named. Leaving it without a choice is a failure, so the
  // import does not start.
  const std::optional<std::string> file = args.file ? args.file : import::pick_csv_file();
  if (!file) return fail("No file selected");
  return import::run_import(db, *file, args.dry_run ? import::Mode::DryRun : import::Mode::Store);
}

Result<void> run(Database& db, const SyncArgs& args) {
  return sync::run_sync(db, args.source, args.dry_run ? sync::Mode::DryRun : sync::Mode::Write);
}

Result<void> run(Database& db, const MessagesArgs& args) {
  return messages::macos::run_messages(db, args.query, args.since);
}

Result<void> run(Database& db, const PhotoArgs& args) {
  return photo::run_photo(db, args.identifier, args.path,
                          args.clear ? photo::PhotoAction::Clear : photo::PhotoAction::Set);
}

Result<void> run(Database& db, const TagArgs& args) { return tag::run_tag(db, args); }

Result<void> run(Database& db, const BridgeArgs& args) { return bridge::run_bridge(db, args); }

// The gateway takes the store over: no connection may be open when it goes to the background.
Result<void> run(Database& db, const GatewayArgs& args) {
  // This moves from the parameter that `dispatch` owns, which works because nothing there uses
  // `db` after the handler returns.
  return gateway::run_gateway(std::move(db), args);
}

Result<void> run(Database& db, const CheckinList& /*args*/) { return checkin::run_list(db); }
Result<void> run(Database& db, const CheckinAll& /*args*/) { return checkin::run_all(db); }
Result<void> run(Database& db, const CheckinSet& args) {
  return checkin::run_set(db, args.identifier, args.date);
}
Result<void> run(Database& db, const CheckinDone& args) {
  return checkin::run_done(db, args.identifier);
}
Result<void> run(Database& db, const CheckinArgs& args) {
  // A second visit: check-in is a variant inside the command variant, and its subcommands resolve
  // through the same set of overloads.
  return std::visit([&](const auto& command) { return run(db, command); }, args.command);
}

Result<void> run(Database& db, const LearnArgs& args) {
  return args.progress ? learn::run_learn_progress(db) : learn::run_learn(db, args.query);
}

}  // namespace

Result<void> dispatch(Database db, const Cli& cli) {
  if (cli.command) return std::visit([&](const auto& args) { return run(db, args); }, *cli.command);
  if (cli.query.empty()) return menu::run_menu(db);
  // The words arrive separately, so `ann` and `lee` are searched as the one text "ann lee".
  return run(db, SearchArgs{.query = text::join(cli.query, " ")});
}

}  // namespace kinfolio::cli
