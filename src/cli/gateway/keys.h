#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "models/api_key.h"

/// The secrets by which agents prove themselves.
namespace kinfolio::cli::gateway::keys {

struct NewKey {
  /// Shown once, and never stored.
  std::string text;
  std::string hash;
  /// The start of the text, by which the user tells keys apart.
  std::string prefix;
};

NewKey generate_api_key();
Result<void> validate_key_format(std::string_view key);
std::string hash_key(std::string_view key);

/// The name of the key with that identifier, or "Unknown".
std::string get_agent_name(const std::vector<ApiKey>& keys, std::string_view key_id);

}  // namespace kinfolio::cli::gateway::keys
