/*
 * Chooses the transport for a queue entry by its channel name. iMessage and SMS entries become
 * AppleScript text for Messages, while e-mail goes through Gmail from the signed-in address.
 * Failures come back as a Result, for the caller to record.
 */
#include "cli/gateway/execute.h"

#include "cli/email/gmail.h"
#include "cli/gateway/types.h"
#include "cli/messages/send.h"
#include "platform/applescript.h"

namespace kinfolio::cli::gateway::execute {
namespace {

using types::GatewayChannel;

constexpr platform::ScriptAdvice kAdvice{
    .permission_required =
        "Permission required. Grant access in: System Settings > Privacy & Security > "
        "Accessibility",
    .no_account = "Messages.app is not set up. Open Messages.app and sign in first."};

// Only success or failure matters here, so the script's output is dropped.
Result<void> send_by_script(const std::string& script) {
  TRY(platform::run_applescript(script, kAdvice));
  return {};
}

Result<void> send_by_gmail(Database& db, const QueueEntry& entry,
                           const google_auth::GoogleEndpoints& endpoints) {
  const std::optional<std::string> sender = google_auth::signed_in_address(db);
  // Without a signed-in address there is no sender, so this fails before Gmail is called.
  if (!sender) return fail("Gmail not configured. Run setup first.");
  return email::send_email_via_gmail(db, *sender, entry.recipient_address,
                                     entry.subject.value_or("(no subject)"), entry.body, endpoints);
}

}  // namespace

Result<void> execute_send(Database& db, const QueueEntry& entry,
                          const google_auth::GoogleEndpoints& endpoints) {
  const auto channel = from_name<GatewayChannel>(entry.channel);
  if (channel == GatewayChannel::IMessage) {
    return send_by_script(messages::imessage_script(entry.recipient_address, entry.body));
  }
  if (channel == GatewayChannel::Sms) {
    return send_by_script(messages::sms_script(entry.recipient_address, entry.body));
  }
  if (channel == GatewayChannel::Email) return send_by_gmail(db, entry, endpoints);
  // The channel is stored as text, so a name that matches none of the three can get this far. It
  // is reported and not sent by some default route.
  return fail("Unknown channel: {}", entry.channel);
}

}  // namespace kinfolio::cli::gateway::execute
