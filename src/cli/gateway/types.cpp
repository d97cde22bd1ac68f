/*
 * Translates between the gateway's types and JSON. One reader turns a request body into a
 * SendRequest, and a set of to_json overloads gives each answer, refusal and webhook payload its
 * members. The ok and err envelopes differ in their "success" flag and carry either data or a
 * message. Member names are what agents and webhook receivers parse, so renaming one changes the
 * interface.
 */
#include "cli/gateway/types.h"

#include "base/json_record.h"
#include "base/text.h"

namespace kinfolio::cli::gateway::types {
namespace {

constexpr std::string_view kInterfaceVersion = "1.0";

// Returns an object and not a finished value, so that the webhook payload can add its own members
// at the same level. An absent error or sending time is left out, not written as null.
json::Object action_members(const ActionStatusResponse& action) {
  json::Object object;
  object.add("action_id", action.action_id)
      .add("status", name_of(action.status))
      .add_if_present("error_message", action.error_message);
  if (action.sent_at) object.add("sent_at", action.sent_at->to_string());
  return object;
}

}  // namespace

Result<QueueStatus> parse_queue_status(std::string_view stored) {
  // The stored text is lower-cased before the comparison, so "Pending" and "pending" read alike.
  // The error quotes the text as it was stored.
  const auto status = from_name<QueueStatus>(text::to_lower(stored));
  if (!status) return fail("unknown status: {}", stored);
  return *status;
}

// Covers only the shape of the request. Blank texts, the subject an email needs and the single
// recipient are checked afterwards by read_send_request.
Result<void> read(const json::Value& value, SendRequest& request) {
  return json::read_record(value, "SendRequest",
                           {
                               json::required("channel", request.channel),
                               json::required("recipient_address", request.recipient_address),
                               json::optional("recipient_name", request.recipient_name),
                               json::optional("subject", request.subject),
                               json::required("body", request.body),
                               json::optional("priority", request.priority),
                               json::optional("context", request.context),
                           });
}

json::Value GatewayApiResponse::ok(json::Value data) {
  return std::move(json::Object().add("success", true).add("data", std::move(data)));
}

json::Value GatewayApiResponse::err(std::string_view message) {
  return json::Object().add("success", false).add("error", message);
}

json::Value to_json(const SendResponse& response) {
  return json::Object()
      .add("action_id", response.action_id)
      .add("status", name_of(response.status));
}

json::Value to_json(const HealthResponse& response) {
  return json::Object()
      .add("status", "ok")
      .add("uptime_secs", response.uptime_secs)
      .add("pending_count", response.pending_count)
      .add("version", kInterfaceVersion);
}

json::Value to_json(const ActionStatusResponse& response) { return action_members(response); }

// Status and priority go out as they are stored, without a check against the known names. The
// context is nested as JSON, not as a string holding JSON, and is left out when it cannot be
// parsed.
json::Value to_json(const QueueEntryResponse& response) {
  const QueueEntry& entry = response.entry;
  return json::Object()
      .add("id", entry.id)
      .add("channel", entry.channel)
      .add("recipient_address", entry.recipient_address)
      .add_if_present("recipient_name", entry.recipient_name)
      .add_if_present("subject", entry.subject)
      .add("body", entry.body)
      .add("priority", entry.priority)
      .add("status", entry.status)
      .add_if_present("agent_context", read_agent_context(entry))
      .add("created_at", entry.created_at.to_string())
      .add("agent_name", response.agent_name);
}

json::Value to_json(const QueueListResponse& response) {
  json::Array entries;
  for (const QueueEntryResponse& entry : response.entries) entries.push_back(to_json(entry));
  // The total is taken from the response, as the local array has already been moved away by then.
  return std::move(
      json::Object().add("entries", std::move(entries)).add("total", response.entries.size()));
}

json::Value to_json(const AllowlistErrorResponse& response) {
  return json::Object()
      .add("error", "recipient_not_allowed")
      .add("allowed_patterns", response.allowed_patterns);
}

// For an hourly limit of 10 that is used up, this gives a limit_type of "hourly", a current_count
// and limit of 10, and a retry_after_seconds of 3600, the full length of the window.
json::Value to_json(const RateLimitErrorResponse& response) {
  return json::Object()
      .add("error", "rate_limit_exceeded")
      .add("retry_after_seconds", response.retry_after_seconds)
      .add("limit_type", response.limit_type)
      .add("current_count", response.current_count)
      .add("limit", response.limit);
}

json::Value to_json(const ConsentDeniedErrorResponse& response) {
  return json::Object().add("error", "contact_consent_denied").add("recipient", response.recipient);
}

json::Value to_json(const ContentBlockedErrorResponse& response) {
  return json::Object()
      .add("error", "content_blocked")
      .add("filter", response.filter)
      .add("description", response.description);
}

// The payload is flat: the recipient and channel stand beside the action's id and status, so a
// member added to action_members appears here too.
json::Value to_json(const WebhookPayload& payload) {
  return action_members(payload.action)
      .add("recipient", payload.recipient)
      .add("channel", payload.channel);
}

// Absent and unparsable contexts both give nullopt, so one bad text cannot keep an entry from
// being listed or shown. A stored JSON null does parse, and counts as present.
std::optional<json::Value> read_agent_context(const QueueEntry& entry) {
  if (!entry.agent_context) return std::nullopt;
  Result<json::Value> context = json::parse(*entry.agent_context);
  if (!context) return std::nullopt;
  return std::move(*context);
}

}  // namespace kinfolio::cli::gateway::types
