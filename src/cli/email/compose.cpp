/*
 * Walks the user through writing an e-mail and hands it over for delivery.
 * `compose_and_send_email` picks a route, fills a `Draft` from the prompts, asks for confirmation
 * and then either sends through Gmail or opens the message in Mail. The route is chosen once and
 * decides the sender, the wording and the accepted keys. Both ways end in `finish_delivery`, which
 * turns a delivery failure into an outcome, so that a `Result` error is left for trouble with
 * prompts and screens.
 */
#include "cli/email/compose.h"

#include <algorithm>

#include "base/text.h"
#include "cli/email/gmail.h"
#include "cli/email/mail_app.h"
#include "cli/email/settings.h"
#include "cli/ui/editors.h"
#include "cli/ui/prompts.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::email {
namespace {

using ui::Key;
using ui::KeyCode;

constexpr size_t kPreviewLines = 5;
constexpr std::chrono::milliseconds kOpenedPause{1200};

enum class Route { Gmail, MailApp };

// Gathers what the prompts collect. `to` and `recipient_name` are views, so the caller's strings
// must outlive the draft; the sender, subject and body are owned.
struct Draft {
  Route route;
  std::string from;
  std::string_view to;
  std::string_view recipient_name;
  std::string subject;
  std::string body;
};

Result<std::optional<std::string>> ask_subject(Database& db, const Draft& draft) {
  TRY(ui::draw(
      ui::Page()
          .add("Compose Email (via {})\n\n", draft.route == Route::Gmail ? "Gmail" : "Mail.app")
          .add("  To: {} ({})\n", draft.recipient_name, draft.to)
          .add("  From: {}\n\n", draft.from)));
  return ui::ask_text({.message = "  Subject:",
                       .initial = setup::get_default_subject(db).value_or(""),
                       .help = "hit enter to continue"});
}

Result<std::optional<std::string>> ask_body(Database& db) {
  // An absent signature counts as empty, and then the `--` separator is left out too.
  const std::string signature = setup::get_email_signature(db).value_or("");
  TRY(ui::print("\n"));
  return ui::multiline_input_email(signature.empty() ? "" : "--\n" + signature);
}

ui::Page summary(const Draft& draft) {
  ui::Page page;
  page.add("Ready to send:\n\nTo: {} ({})\n", draft.recipient_name, draft.to);
  page.add("From: {}\nSubject: {}\n\n", draft.from, draft.subject);
  const std::vector<std::string_view> lines = text::split_lines(draft.body);
  // A body of five lines is shown whole; with seven, the first five are followed by `...`.
  for (size_t i = 0; i < std::min(lines.size(), kPreviewLines); ++i) page.add("  {}\n", lines[i]);
  if (lines.size() > kPreviewLines) page.add("  ...\n");
  page.add("\n{} [q]uit: ", draft.route == Route::Gmail ? "[s]end" : "[o]pen in Mail");
  return page;
}

Result<bool> confirm(const Draft& draft) {
  const auto accepts = [&](const Key& key) {
    return key.is(KeyCode::Enter) ||
           (draft.route == Route::Gmail ? key.is('s', 'S') : key.is('o', 'O'));
  };
  // Waiting ends on an accepting or a quitting key, and the key that ended it is then tested with
  // `accepts`. The other route's letter does not count: `o` decides nothing when sending through
  // Gmail.
  const auto decides = [&](const Key& key) {
    return accepts(key) || key.is('q', 'Q', KeyCode::Esc);
  };
  return accepts(TRY(ui::draw_and_await(summary(draft), decides)));
}

Result<ComposeOutcome> send_through_gmail(Database& db, const Draft& draft,
                                          const google_auth::GoogleEndpoints& endpoints) {
  TRY(ui::print("\nSending..."));
  return finish_delivery(
      send_email_via_gmail(db, draft.from, draft.to, draft.subject, draft.body, endpoints),
      " Sent.\n");
}

Result<ComposeOutcome> open_in_mail(Database& db, const Draft& draft) {
  // Falls back on the draft's sender if the account setting yields nothing on this read.
  const std::string account = setup::get_email_account(db).value_or(draft.from);
  TRY(ui::print("\nOpening in Mail..."));
  return finish_delivery(send_email_via_mail_app(account, draft.to, draft.subject, draft.body),
                         " Ready. Send from Mail.app window.\n", kOpenedPause);
}

}  // namespace

Result<ComposeOutcome> finish_delivery(const Result<void>& delivery, std::string_view report,
                                       std::chrono::milliseconds pause) {
  // Must come before the report, which claims success.
  if (!delivery) return ComposeOutcome::failed(delivery.error().message);
  TRY(ui::print(ui::Page().add_trusted(report)));
  ui::pause(pause);
  return ComposeOutcome::done();
}

Result<ComposeOutcome> compose_and_send_email(Database& db, std::string_view address,
                                              std::string_view name,
                                              const google_auth::GoogleEndpoints& endpoints) {
  const Route route = google_auth::is_google_auth_configured(db) ? Route::Gmail : Route::MailApp;
  const std::optional<std::string> from =
      route == Route::Gmail ? google_auth::signed_in_address(db) : setup::get_email_account(db);
  // Checked before the prompts, so that the user does not write a message that has no sender.
  if (!from) {
    return ComposeOutcome::failed("Email not configured. Use Setup from main menu to configure.");
  }
  Draft draft = {.route = route, .from = *from, .to = address, .recipient_name = name};

  const std::optional<std::string> subject = TRY(ask_subject(db, draft));
  if (!subject) return ComposeOutcome::cancelled();
  const std::optional<std::string> body = TRY(ask_body(db));
  if (!body) return ComposeOutcome::cancelled();
  draft.subject = *subject;
  draft.body = *body;

  if (!TRY(confirm(draft))) return ComposeOutcome::cancelled();
  return route == Route::Gmail ? send_through_gmail(db, draft, endpoints) : open_in_mail(db, draft);
}

Result<void> show_email_error(std::string_view message) {
  TRY(ui::draw_and_await(ui::Page().add("Error: {}\n\n[q]uit: ", ui::Lines{message}),
                         ui::dismisses));
  return {};
}

}  // namespace kinfolio::cli::email
