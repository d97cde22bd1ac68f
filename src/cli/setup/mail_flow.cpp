/*
 * Chooses the Mail.app account for sending and keeps it as a setting. setup_mail goes straight to
 * the account list when no account is stored, and otherwise asks what to do with the present one.
 * Choosing an account leads on through the signature and the default subject to a summary, which
 * reads both back from the database.
 */
#include "cli/email/mail_app.h"
#include "cli/email/settings.h"
#include "cli/setup/flows.h"
#include "cli/setup/questions.h"
#include "cli/ui/prompts.h"

namespace kinfolio::cli::setup {
namespace {

// A setting that was never stored and one stored as empty text both come back as "", so callers
// test only for emptiness.
Result<std::string> stored_subject(Database& db) {
  return TRY(db.get_setting(kDefaultSubjectSetting)).value_or("");
}

Result<void> setup_default_subject(Database& db) {
  TRY(
      ui::draw(ui::Page().add("Default Subject (optional)\n\n"
                              "Set a default subject line for new emails.\n"
                              "Leave empty to always enter subject manually.\n\n")));
  const std::string current = TRY(stored_subject(db));
  const std::optional<std::string> subject =
      TRY(ui::ask_text({.message = "Default subject:", .initial = current}));
  // No value means the prompt was left, and the stored subject stays. Empty text is an answer: it
  // is stored, and the summary then leaves out the subject line.
  if (!subject) return {};
  return db.set_setting(kDefaultSubjectSetting, *subject);
}

Result<void> explain_missing_accounts() {
  return ui::wait_for_key(
      ui::Page().add("No email accounts found in Mail.app.\n\n"
                     "To use email features:\n"
                     "  1. Open Mail.app\n"
                     "  2. Add an email account (Mail > Add Account)\n"
                     "  3. Return here to configure\n\n"
                     "[q]uit: "));
}

Result<void> show_summary(Database& db, std::string_view account) {
  const std::string signature = TRY(signature_summary(db));
  const std::string subject = TRY(stored_subject(db));
  ui::Page page;
  page.add("Email configured successfully!\n\n  Account: {}\n{}", account, ui::Lines{signature});
  if (!subject.empty()) page.add("  Default subject: {}\n", subject);
  TRY(ui::clear_screen());
  return show_until_dismissed(page);
}

Result<void> choose_account(Database& db) {
  TRY(ui::print("Checking Mail.app accounts..."));
  const std::vector<std::string> accounts = email::list_mail_accounts();
  TRY(ui::print(" done.\n\n"));
  if (accounts.empty()) return explain_missing_accounts();

  ui::ListPrompt prompt = {
      .message = "Select email account:", .options = accounts, .vim_keys = ui::Switch::On};
  // Cancel comes after the accounts, so its index equals accounts.size(): with two accounts, 0 and
  // 1 are accounts and 2 is Cancel. Adding entries before it would break the test below.
  prompt.options.emplace_back("Cancel");
  const std::optional<size_t> chosen = TRY(ui::ask_choice(prompt));
  if (!chosen || *chosen == accounts.size()) return {};

  // The account is stored before the optional steps, so it stays configured even if the signature
  // or subject step fails or is left.
  TRY(db.set_setting(kAccountSetting, accounts[*chosen]));
  TRY(setup_signature(db));
  TRY(setup_default_subject(db));
  return show_summary(db, accounts[*chosen]);
}

}  // namespace

Result<void> setup_mail(Database& db) {
  TRY(ui::draw(ui::Page().add("Email [Using Mail] Setup\n\n")));
  const std::optional<std::string> account = TRY(db.get_setting(kAccountSetting));
  if (!account) return choose_account(db);

  const ui::Key key = TRY(ask_key(ui::Page().add(
      "Currently configured: {}\n\n[c]hange account [d]isconnect [s]ignature [q]uit: ", *account)));
  if (key.is('c', 'C')) {
    TRY(ui::print("\n\n"));
    return choose_account(db);
  }
  if (key.is('d', 'D')) {
    // Only the account is forgotten; the signature and default subject remain for a later
    // connection.
    TRY(db.delete_setting(kAccountSetting));
    return show_notice("Disconnected.\n");
  }
  if (key.is('s', 'S')) return setup_signature(db);
  return {};
}

}  // namespace kinfolio::cli::setup
