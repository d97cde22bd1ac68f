#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

/// The JSON bodies that pass between the bridge and the agent service.
namespace kinfolio::cli::bridge {

enum class BridgeChannel { IMessage, Sms };
constexpr auto names_of(BridgeChannel /*channel*/) { return std::array{"imessage", "sms"}; }

struct OutboundMessage {
  std::string id;
  std::string recipient;
  std::string content;
  BridgeChannel channel = BridgeChannel::IMessage;
  std::optional<std::string> reply_to;
};

struct KillRequest {
  std::optional<std::string> reason;
};

struct HealthStatus {
  std::string status;
  uint64_t uptime_secs = 0;
  std::string version;
};

/// The envelope in which the agent service answers the health check.
struct HealthAnswer {
  bool success = false;
  std::optional<HealthStatus> data;
  std::optional<std::string> error;
};

Result<void> read(const json::Value& value, OutboundMessage& message);
Result<void> read(const json::Value& value, KillRequest& kill);
Result<void> read(const json::Value& value, HealthStatus& health);
Result<void> read(const json::Value& value, HealthAnswer& answer);

json::Value to_json(const HealthStatus& health);

}  // namespace kinfolio::cli::bridge
