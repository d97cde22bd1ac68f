#pragma once

#include "cli/args.h"
#include "cli/contacts/browser.h"

/// The ways into the browser. `Exit::Quit` means that the program is to end.
namespace kinfolio::cli::list {

/// The `browse` command, whose options choose the contacts.
Result<ui::Exit> run_browse_command(Database& db, const BrowseArgs& args);

Result<ui::Exit> browse_all(Database& db, View view);

}  // namespace kinfolio::cli::list
