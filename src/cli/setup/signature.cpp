/*
 * Shows, edits and clears the signature, which is kept as one setting. The mail and Google flows
 * share it, both from their menus and after a first connection, and use signature_summary for
 * their last page.
 */
#include "base/text.h"
#include "cli/email/settings.h"
#include "cli/setup/flows.h"
#include "cli/setup/questions.h"
#include "cli/ui/editors.h"

namespace kinfolio::cli::setup {
namespace {

constexpr size_t kBorderWidth = 29;
constexpr std::chrono::milliseconds kClearedPause{500};

Result<std::string> stored_signature(Database& db) {
  return TRY(db.get_setting(kSignatureSetting)).value_or("");
}

ui::Page describe(std::string_view signature) {
  ui::Page page;
  // Empty text gets a plain sentence instead of an empty box.
  if (signature.empty()) return page.add("No signature set.\n");
  const std::string border = text::repeat("─", kBorderWidth);
  page.add("Current signature:\n┌{}┐\n", border);
  for (const std::string_view line : text::split_lines(signature)) page.add("│ {}\n", line);
  return page.add("└{}┘\n", border);
}

Result<void> edit_signature(Database& db) {
  TRY(ui::print("\n\n"));
  const std::optional<std::string> signature =
      TRY(ui::multiline_input_raw("Signature: ([esc] for commands)", "keep"));
  // No value means the edit was abandoned, so the stored signature is left untouched.
  if (!signature) return ui::print("Discarded.\n");
  TRY(db.set_setting(kSignatureSetting, *signature));
  return ui::print("Saved.\n");
}

}  // namespace

Result<void> setup_signature(Database& db) {
  TRY(ui::draw(ui::Page().add("Email Signature\n\n")));
  const std::string signature = TRY(stored_signature(db));
  const ui::Key key = TRY(ask_key(describe(signature).add("\n[e]dit [c]lear [q]uit: ")));
  if (key.is('e', 'E')) return edit_signature(db);
  if (!key.is('c', 'C')) return {};
  // Clearing stores empty text rather than deleting the setting; stored_signature gives "" in both
  // cases.
  TRY(db.set_setting(kSignatureSetting, ""));
  return show_notice("Signature cleared.", kClearedPause);
}

Result<std::string> signature_summary(Database& db) {
  // The line brings its own indent and line break, so callers can append it to a page as it is,
  // and an empty result leaves no blank line.
  return TRY(stored_signature(db)).empty() ? "" : "  Signature: (set)\n";
}

}  // namespace kinfolio::cli::setup
