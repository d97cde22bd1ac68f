/*
 * Holds the data that the gateway takes in and gives out, as enums and plain structs, with the
 * functions that carry them to and from JSON. A request body passes through `read` into a
 * SendRequest. An answer is built as a struct and handed to the `to_json` overload for its type,
 * or made directly by GatewayApiResponse. The enums have `names_of` overloads, whose arrays list
 * the names in the order of the enumerators.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum_names.h"
#include "base/json.h"
#include "base/time.h"
#include "models/queue_entry.h"

/// The JSON bodies of the gateway's HTTP interface.
namespace kinfolio::cli::gateway::types {

// The argument of `names_of` only selects the overload, and its value is ignored. Order carries
// the meaning: IMessage has the value 1 and "imessage" stands at index 1, so a new or moved
// enumerator needs the same change in the array.
enum class GatewayChannel { Sms, IMessage, Email };
constexpr auto names_of(GatewayChannel) { return std::array{"sms", "imessage", "email"}; }

enum class Priority { Urgent, High, Normal, Low };
constexpr auto names_of(Priority) { return std::array{"urgent", "high", "normal", "low"}; }

enum class QueueStatus { Pending, Flagged, Approved, Denied, Sent, Failed };
constexpr auto names_of(QueueStatus) {
  return std::array{"pending", "flagged", "approved", "denied", "sent", "failed"};
}
/// The name in any letter case.
Result<QueueStatus> parse_queue_status(std::string_view stored);

// A member that is not set keeps the default given here, so a request starts out as a text over
// Sms with Normal priority.
struct SendRequest {
  GatewayChannel channel = GatewayChannel::Sms;
  std::string recipient_address;
  std::optional<std::string> recipient_name;
  std::optional<std::string> subject;
  std::string body;
  Priority priority = Priority::Normal;
  std::optional<json::Value> context;
};
// The result carries success or an error and nothing else; the values arrive through `request`.
Result<void> read(const json::Value& value, SendRequest& request);

/// The envelope of every answer but the four detailed refusals below.
struct GatewayApiResponse {
  static json::Value ok(json::Value data);
  static json::Value err(std::string_view message);
};

struct SendResponse {
  std::string action_id;
  // There is no default initializer, so name a value when building one. Left out of a braced list,
  // it becomes Pending, the enumerator with the value 0.
  QueueStatus status;
};

struct HealthResponse {
  uint64_t uptime_secs;
  int64_t pending_count;
};

// WebhookPayload embeds this struct too, so a change here touches webhooks as well as status
// answers.
struct ActionStatusResponse {
  std::string action_id;
  QueueStatus status;
  std::optional<std::string> error_message;
  std::optional<Timestamp> sent_at;
};

struct QueueEntryResponse {
  QueueEntry entry;
  std::string agent_name;
};

struct QueueListResponse {
  std::vector<QueueEntryResponse> entries;
};

struct AllowlistErrorResponse {
  std::vector<std::string> allowed_patterns;
};

struct RateLimitErrorResponse {
  int64_t retry_after_seconds;
  std::string limit_type;
  int64_t current_count;
  int32_t limit;
};

struct ConsentDeniedErrorResponse {
  std::string recipient;
};

struct ContentBlockedErrorResponse {
  std::string filter;
  std::string description;
};

/// What a webhook is told: never the text of the message.
struct WebhookPayload {
  ActionStatusResponse action;
  std::string recipient;
  std::string channel;
};

json::Value to_json(const SendResponse& response);
json::Value to_json(const HealthResponse& response);
json::Value to_json(const ActionStatusResponse& response);
json::Value to_json(const QueueEntryResponse& response);
json::Value to_json(const QueueListResponse& response);
json::Value to_json(const AllowlistErrorResponse& response);
json::Value to_json(const RateLimitErrorResponse& response);
json::Value to_json(const ConsentDeniedErrorResponse& response);
json::Value to_json(const ContentBlockedErrorResponse& response);
json::Value to_json(const WebhookPayload& payload);

/// Absent when the entry has no context, or one that is not JSON.
std::optional<json::Value> read_agent_context(const QueueEntry& entry);

}  // namespace kinfolio::cli::gateway::types
