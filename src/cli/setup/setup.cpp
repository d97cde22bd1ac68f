/*
 * Runs the setup menu in a loop until Back is chosen. Each turn reads the state of every service
 * from the database to build the labels, then hands control to the chosen flow, so a change made
 * there shows in the next menu. A flow that returns an error ends the loop and passes the error to
 * the caller.
 */
#include "cli/setup/setup.h"

#include <array>

#include "cli/ai/config.h"
#include "cli/email/settings.h"
#include "cli/setup/flows.h"
#include "cli/ui/prompts.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::setup {
namespace {

enum class SetupOption { EmailMail, EmailGoogle, AiRemote, Back };
// The menu is filled in this order and the chosen index is looked up here again, so the array
// alone decides which entry starts which flow.
constexpr std::array kOptions = {SetupOption::EmailMail, SetupOption::EmailGoogle,
                                 SetupOption::AiRemote, SetupOption::Back};

std::optional<std::string> configured_model(Database& db) {
  const Result<ai::AiConfig> config = ai::AiConfig::load(db);
  // A configuration that can't be loaded is shown as not configured, which keeps the menu usable.
  if (!config || !config->is_configured()) return std::nullopt;
  return config->model.value_or(ai::kDefaultModel);
}

// For example, "Email [Google]" and "connected" give "Email [Google] - connected (a)" when the
// detail is "a", and "Email [Google] - not connected" without one.
std::string label(std::string_view title, std::string_view state,
                  const std::optional<std::string>& with) {
  return with ? fmt::format("{} - {} ({})", title, state, *with)
              : fmt::format("{} - not {}", title, state);
}

std::string build_option_label(SetupOption option, Database& db) {
  switch (option) {
    case SetupOption::EmailMail:
      return label("Email [Using Mail]", "configured", get_email_account(db));
    case SetupOption::EmailGoogle:
      return label("Email [Google]", "connected", google_auth::signed_in_address(db));
    case SetupOption::AiRemote: return label("AI [Remote API]", "configured", configured_model(db));
    case SetupOption::Back: break;
  }
  return "Back";
}

SetupOption choose_option(Database& db) {
  ui::ListPrompt menu = {.message = "Setup", .page_size = kOptions.size()};
  for (const SetupOption option : kOptions) menu.options.push_back(build_option_label(option, db));
  // A failed prompt and a dismissed one both become Back, so run_setup then ends with success.
  const std::optional<size_t> chosen = ui::ask_choice(menu).value_or(std::nullopt);
  return chosen ? kOptions[*chosen] : SetupOption::Back;
}

}  // namespace

Result<void> run_setup(Database& db, const google_auth::GoogleEndpoints& endpoints) {
  while (true) {
    TRY(ui::clear_screen());
    switch (choose_option(db)) {
      case SetupOption::EmailMail: TRY(setup_mail(db)); break;
      case SetupOption::EmailGoogle: TRY(setup_google(db, endpoints)); break;
      case SetupOption::AiRemote: TRY(setup_ai(db)); break;
      case SetupOption::Back: return {};
    }
  }
}

}  // namespace kinfolio::cli::setup
