/*
 * Leads the user through an import: a file is picked in a dialog or typed as a path, then comes
 * the question of a dry run, then `run_import`. Backing out of the choice of a file ends it
 * without an error.
 */
#include "base/text.h"
#include "cli/contacts/import/import.h"
#include "cli/ui/output.h"
#include "cli/ui/prompts.h"
#include "platform/desktop.h"

namespace kinfolio::cli::import {
namespace {

// The place of "Browse for file" in the options below; the two must change together.
constexpr size_t kBrowse = 0;

/// Absent when the user backs out.
Result<std::optional<std::string>> ask_for_file() {
  const ui::ListPrompt ways{.message = "How would you like to select the CSV file?",
                            .options = {"Browse for file", "Enter path manually"},
                            .filter = ui::Switch::Off};
  const std::optional<size_t> way = TRY(ui::ask_choice(ways));
  if (!way) return std::nullopt;
  if (*way == kBrowse) {
    std::optional<std::string> picked = pick_csv_file();
    if (!picked) TRY(ui::print("No file selected.\n"));
    return picked;
  }
  const std::optional<std::string> typed =
      TRY(ui::ask_text({.message = "CSV file path: ", .ctrl_c = ui::CtrlC::Cancels}));
  // A cancelled prompt and an empty path both come out as absent, which the caller takes as
  // backing out.
  return text::non_empty(typed.value_or(""));
}

}  // namespace

std::optional<std::string> pick_csv_file() {
  const std::optional<std::string> path = platform::choose_file(
      {.title = "Select CSV file to import", .filter_name = "CSV files", .extensions = {"csv"}});
  if (!path) return std::nullopt;
  return text::to_valid_utf8(*path);
}

Result<void> run_guided_import(Database& db) {
  const std::optional<std::string> path = TRY(ask_for_file());
  if (!path) return {};
  // Only a clear no writes to the store.
  const std::optional<bool> is_dry_run = TRY(ui::ask_yes_no(
      {.message = "Dry run?", .default_answer = true, .ctrl_c = ui::CtrlC::Cancels}));
  // A failed import returns here, so the wait below follows just an import that ran to its end.
  TRY(run_import(db, *path, is_dry_run.value_or(true) ? Mode::DryRun : Mode::Store));
  ui::wait_for_continue();
  return {};
}

}  // namespace kinfolio::cli::import
