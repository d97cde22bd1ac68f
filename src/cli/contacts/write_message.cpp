/*
 * Takes a message to one contact from finding the address to showing how it ended. `write_text`
 * and `write_email` both find an address, hand it to a compose step that returns a
 * `ComposeOutcome`, and pass that to `report`, which turns it into `Written`. Two kinds of trouble
 * stay apart: a failed delivery is shown and then dropped, while a failure of the terminal goes up
 * as an error.
 */
#include "cli/contacts/write_message.h"

#include "base/text.h"
#include "cli/email/compose.h"
#include "cli/messages/send.h"
#include "cli/ui/pickers.h"
#include "cli/ui/prompts.h"
#include "cli/ui/screen.h"
#include "cli/ui/status_bar.h"

namespace kinfolio::cli::show {
namespace {

using email::ComposeOutcome;

Result<ComposeOutcome> compose_and_send(std::string_view recipient, std::string_view name) {
  TRY(ui::draw(ui::Page().add("To: {} ({})\n\n", name, recipient)));
  const std::optional<std::string> message = TRY(ui::ask_text({.message = "message:"}));
  // No answer and a blank one both cancel, so whitespace alone is not sent.
  if (!message || text::is_blank(*message)) return ComposeOutcome::cancelled();

  TRY(ui::print("Sending..."));
  return email::finish_delivery(messages::send_text(recipient, *message), " Sent.\n");
}

Result<void> show_send_error(std::string_view message) {
  const std::string legend = ui::StatusBar().add("enter", "/").add("q", " to continue").render();
  TRY(ui::draw_and_await(ui::Page().add("Error: {}\n\n{}", ui::Lines{message}, ui::Lines{legend}),
                         ui::dismisses));
  return {};
}

// Asks only when there is a choice: an empty list gives nothing, and a single address is taken
// without a prompt.
Result<std::optional<std::string>> select_email_address(const std::vector<Email>& emails) {
  if (emails.empty()) return std::nullopt;
  if (emails.size() == 1) return emails.front().email_address;

  ui::ListPrompt prompt = {.message = "Select email:", .page_size = ui::page_size()};
  // Options are pushed in the order of `emails`, so the chosen index fits both lists.
  for (const Email& entry : emails) {
    prompt.options.push_back(fmt::format("{}: {}{}", name_of(entry.email_type), entry.email_address,
                                         entry.is_primary ? " (primary)" : ""));
  }
  TRY(ui::clear_screen());
  const std::optional<size_t> chosen = TRY(ui::ask_choice(prompt));
  if (!chosen) return std::nullopt;
  return emails[*chosen].email_address;
}

// `show_error` lets the caller bring its own error screen. Cancelled and failed both come out as
// `Written::Nothing`; if showing the error fails, that failure is returned instead.
Result<Written> report(const ComposeOutcome& outcome,
                       Result<void> (*show_error)(std::string_view)) {
  if (outcome.kind == ComposeOutcome::Kind::Failed) TRY(show_error(outcome.failure));
  return outcome.kind == ComposeOutcome::Kind::Done ? Written::Sent : Written::Nothing;
}

}  // namespace

std::optional<std::string> get_send_address(const ContactDetail& detail) {
  if (!detail.phones.empty()) return detail.phones.front().phone_number;
  if (!detail.emails.empty()) return detail.emails.front().email_address;
  return std::nullopt;
}

Result<Written> write_text(const ContactDetail& detail) {
  const std::optional<std::string> recipient = get_send_address(detail);
  if (!recipient) return Written::Nothing;
  return report(TRY(compose_and_send(*recipient, ui::stored_name(detail.person))), show_send_error);
}

Result<Written> write_email(Database& db, const ContactDetail& detail) {
  const std::optional<std::string> address = TRY(select_email_address(detail.emails));
  if (!address) return Written::Nothing;
  const std::string name = ui::stored_name(detail.person);
  return report(TRY(email::compose_and_send_email(db, *address, name)), email::show_email_error);
}

}  // namespace kinfolio::cli::show
