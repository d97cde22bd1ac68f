/*
 * Maps the bridge's JSON bodies to and from their records. Each `read` overload names the keys it
 * expects and the fields they fill, and says which of them may be missing.
 */
#include "cli/bridge/types.h"

#include "base/json_record.h"

namespace kinfolio::cli::bridge {

Result<void> read(const json::Value& value, OutboundMessage& message) {
  return json::read_record(
      value, "OutboundMessage",
      {json::required("id", message.id), json::required("recipient", message.recipient),
       json::required("content", message.content), json::required("channel", message.channel),
       json::optional("reply_to", message.reply_to)});
}

Result<void> read(const json::Value& value, KillRequest& kill) {
  // With its only key optional, an empty object is a valid kill request.
  return json::read_record(value, "KillRequest", {json::optional("reason", kill.reason)});
}

Result<void> read(const json::Value& value, HealthStatus& health) {
  return json::read_record(
      value, "HealthStatus",
      {json::required("status", health.status), json::required("uptime_secs", health.uptime_secs),
       json::required("version", health.version)});
}

Result<void> read(const json::Value& value, HealthAnswer& answer) {
  // The record is named "BridgeApiResponse" here, unlike its C++ type. Both `data` and `error` are
  // optional, so `health_check` has to test for them.
  return json::read_record(
      value, "BridgeApiResponse",
      {json::required("success", answer.success), json::optional("data", answer.data),
       json::optional("error", answer.error)});
}

// Writes the same three keys that the `HealthStatus` reader requires, so a key renamed here must
// be renamed there too.
json::Value to_json(const HealthStatus& health) {
  return json::Object()
      .add("status", health.status)
      .add("uptime_secs", health.uptime_secs)
      .add("version", health.version);
}

}  // namespace kinfolio::cli::bridge
