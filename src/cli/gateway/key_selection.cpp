/*
 * Resolves the text a user typed to one key out of a list that is already loaded, and shortens or
 * labels keys for messages.
 */
#include "cli/gateway/key_selection.h"

namespace kinfolio::cli::gateway {

Result<ApiKey> find_key_by_prefix(const std::vector<ApiKey>& keys, std::string_view selector) {
  std::vector<ApiKey> candidates;
  for (const ApiKey& key : keys) {
    // One condition tests both texts, so a key that matches by both is listed once. An empty
    // selector matches every key.
    if (key.id.starts_with(selector) || key.key_prefix.starts_with(selector)) {
      candidates.push_back(key);
    }
  }
  if (candidates.empty()) return fail("No key found matching '{}'", selector);
  if (candidates.size() == 1) return candidates.front();

  std::string listing;
  for (const ApiKey& key : candidates) {
    listing += fmt::format("\n  {} | {}", short_id(key.id), key.name);
  }
  return fail("Multiple keys match '{}'. Be more specific:{}", selector, listing);
}

std::string short_id(std::string_view key_id) {
  constexpr size_t kLength = 8;
  return std::string(key_id.substr(0, kLength));
}

std::string key_label(const ApiKey& key) {
  return fmt::format("'{}' ({})", key.name, key.key_prefix);
}

}  // namespace kinfolio::cli::gateway
