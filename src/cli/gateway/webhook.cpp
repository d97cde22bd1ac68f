/*
 * Sends the new status of a queue entry as a JSON POST to the webhook stored for the entry's API
 * key. `notify_status_change` looks up the URL and passes it to `post`, which checks it, sends the
 * request and judges the reply. Errors travel back as results and end as printed warnings, so the
 * caller learns nothing of them.
 */
#include "cli/gateway/webhook.h"

#include "cli/ui/output.h"
#include "net/http_client.h"

namespace kinfolio::cli::gateway::webhook {
namespace {

constexpr std::chrono::seconds kTimeout{10};

Result<void> post(const std::string& url, const types::WebhookPayload& payload) {
  // Checked again at the time of sending, so a stored URL with another scheme fails before a
  // request is made.
  TRY(validate_url(url));
  const Result<net::ClientResponse> response = net::fetch(
      {.url = url,
       .headers = {{"Content-Type", "application/json"}, {"User-Agent", "kinfolio-gateway/1.0"}},
       .body = json::write(to_json(payload)),
       .timeout = kTimeout});
  if (!response) return fail("HTTP request failed: {}", response.error().message);
  // A reply did arrive here, but its status is no success, so it counts as a failed delivery just
  // as a broken connection does.
  if (!response->is_success()) return fail("Webhook returned HTTP {}", response->status);
  return {};
}

}  // namespace

Result<void> validate_url(std::string_view url) {
  if (url.starts_with("http://") || url.starts_with("https://")) return {};
  return fail("Invalid webhook URL: must start with http:// or https://");
}

void notify_status_change(Database& db, const QueueEntry& entry,
                          const types::ActionStatusResponse& action) {
  const Result<std::optional<std::string>> lookup = db.get_api_key_webhook(entry.api_key_id);
  if (!lookup) {
    ui::eprint("Warning: Failed to get webhook URL: {}\n", lookup.error().message);
    return;
  }
  const std::optional<std::string>& url = *lookup;
  // A key without a webhook is an ordinary case and ends without a warning.
  if (!url) return;

  const Result<void> posted = post(
      *url, {.action = action, .recipient = entry.recipient_address, .channel = entry.channel});
  if (!posted) {
    ui::eprint("Warning: Webhook delivery failed for action {}: {}\n", entry.id,
               posted.error().message);
  }
}

}  // namespace kinfolio::cli::gateway::webhook
