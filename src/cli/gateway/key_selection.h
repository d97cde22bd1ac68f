#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "models/api_key.h"

namespace kinfolio::cli::gateway {

/// The one key whose identifier or prefix begins with `selector`. When there are several, the
/// error lists them, one on each line.
Result<ApiKey> find_key_by_prefix(const std::vector<ApiKey>& keys, std::string_view selector);

std::string short_id(std::string_view key_id);
/// "'name' (prefix)".
std::string key_label(const ApiKey& key);

}  // namespace kinfolio::cli::gateway
