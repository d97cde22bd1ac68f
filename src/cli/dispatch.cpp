#include "cli/dispatch.h"

#include "base/text.h"
#include "cli/menu.h"

namespace kinfolio::cli {
namespace {

Result<void> run(Database& /*db*/, const ListArgs& /*args*/) {
  return fail("The list command is not available yet");
}

Result<void> run(Database& /*db*/, const BrowseArgs& /*args*/) {
  return fail("The browse command is not available yet");
}

Result<void> run(Database& /*db*/, const SearchArgs& /*args*/) {
  return fail("The search command is not available yet");
}

Result<void> run(Database& /*db*/, const ShowArgs& /*args*/) {
  return fail("The show command is not available yet");
}

Result<void> run(Database& /*db*/, const AddArgs& /*args*/) {
  return fail("The add command is not available yet");
}

Result<void> run(Database& /*db*/, const ImportArgs& /*args*/) {
  return fail("The import command is not available yet");
}

Result<void> run(Database& /*db*/, const SyncArgs& /*args*/) {
  return fail("The sync command is not available yet");
}

Result<void> run(Database& /*db*/, const MessagesArgs& /*args*/) {
  return fail("The messages command is not available yet");
}

Result<void> run(Database& /*db*/, const PhotoArgs& /*args*/) {
  return fail("The photo command is not available yet");
}

Result<void> run(Database& /*db*/, const TagArgs& /*args*/) {
  return fail("The tag command is not available yet");
}

Result<void> run(Database& /*db*/, const BridgeArgs& /*args*/) {
  return fail("The bridge command is not available yet");
}

// The gateway takes the store over: no connection may be open when it goes to the background.
Result<void> run(Database& /*db*/, const GatewayArgs& /*args*/) {
  return fail("The gateway command is not available yet");
}

Result<void> run(Database& /*db*/, const CheckinArgs& /*args*/) {
  return fail("The checkin command is not available yet");
}

Result<void> run(Database& /*db*/, const LearnArgs& /*args*/) {
  return fail("The learn command is not available yet");
}

}  // namespace

Result<void> dispatch(Database db, const Cli& cli) {
  if (cli.command) return std::visit([&](const auto& args) { return run(db, args); }, *cli.command);
  if (cli.query.empty()) return menu::run_menu(db);
  return run(db, SearchArgs{.query = text::join(cli.query, " ")});
}

}  // namespace kinfolio::cli
