#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/time.h"

namespace kinfolio {

/// What is kept of an agent's key to the gateway: never the key itself.
struct ApiKey {
  std::string id;
  std::string name;
  std::string key_hash;
  std::string key_prefix;
  Timestamp created_at;
  std::optional<Timestamp> last_used_at;
  std::optional<Timestamp> revoked_at;
  int32_t rate_limit_per_hour = 0;
  int32_t rate_limit_per_day = 0;
  std::optional<std::string> webhook_url;

  bool operator==(const ApiKey&) const = default;
};

/// A recipient, or a pattern of them, that one key may address.
struct AllowlistEntry {
  std::string id;
  std::string api_key_id;
  std::string recipient_pattern;
  Timestamp created_at;

  bool operator==(const AllowlistEntry&) const = default;
};

}  // namespace kinfolio
