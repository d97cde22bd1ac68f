/*
 * Connects, reconnects or disconnects the Google account used for sending mail. setup_google looks
 * up the signed-in address first: without one it offers a first connection, otherwise it shows a
 * menu of actions. Both ways of connecting run the same authorisation flow, but only the first
 * goes on to the signature and a summary that mentions it.
 */
#include "cli/setup/flows.h"
#include "cli/setup/questions.h"

namespace kinfolio::cli::setup {
namespace {

using google_auth::GoogleEndpoints;

Result<void> offer_to_connect(Database& db, const GoogleEndpoints& endpoints) {
  const ui::Key key = TRY(ask_key(
      ui::Page().add("Send emails directly from the command line via Gmail.\n\n"
                     "This uses secure OAuth2 authentication - no password stored locally.\n\n"
                     "[c]onnect with Google [q]uit: ")));
  // Enter accepts the offer just as c does; any other answer leaves with nothing changed.
  if (!key.is('c', 'C', ui::KeyCode::Enter)) return {};

  TRY(ui::print("\n\n"));
  const Result<std::string> address = google_auth::run_google_auth_flow(db, endpoints);
  // A failed sign-in is shown as a page instead of being returned, because an error returned from
  // here would also end the setup menu that called the flow.
  if (!address) return show_until_dismissed(ui::Page().add("Error: {}\n", address.error().message));

  TRY(setup_signature(db));
  const std::string signature = TRY(signature_summary(db));
  TRY(ui::clear_screen());
  return show_until_dismissed(
      ui::Page().add("Google Email configured successfully!\n\n  Account: {}\n{}", *address,
                     ui::Lines{signature}));
}

Result<void> reconnect(Database& db, const GoogleEndpoints& endpoints) {
  TRY(ui::print("\n\n"));
  const Result<std::string> address = google_auth::run_google_auth_flow(db, endpoints);
  if (!address) {
    return show_until_dismissed(ui::Page().add("\nError: {}\n", address.error().message));
  }
  TRY(ui::clear_screen());
  return show_until_dismissed(ui::Page().add("Connected as: {}\n", *address));
}

}  // namespace

Result<void> setup_google(Database& db, const GoogleEndpoints& endpoints) {
  TRY(ui::draw(ui::Page().add("Email [Google] Setup\n\n")));
  const std::optional<std::string> address = google_auth::signed_in_address(db);
  if (!address) return offer_to_connect(db, endpoints);

  // An empty address still counts as signed in, so the menu appears and shows "(unknown)" in its
  // place.
  const ui::Key key = TRY(ask_key(
      ui::Page().add("Currently connected as: {}\n\n[r]econnect [d]isconnect [s]ignature [q]uit: ",
                     address->empty() ? "(unknown)" : *address)));
  if (key.is('r', 'R')) return reconnect(db, endpoints);
  if (key.is('d', 'D')) {
    TRY(google_auth::disconnect_google(db, endpoints));
    return show_notice("Disconnected.\n");
  }
  if (key.is('s', 'S')) return setup_signature(db);
  return {};
}

}  // namespace kinfolio::cli::setup
