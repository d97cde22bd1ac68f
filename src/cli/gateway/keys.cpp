/*
 * Makes, checks and hashes gateway keys, each a fixed mark and random bytes in hex.
 */
#include "cli/gateway/keys.h"

#include "base/crypto.h"

namespace kinfolio::cli::gateway::keys {
namespace {

constexpr std::string_view kMark = "gw_";
constexpr size_t kRandomBytes = 24;
// Two hex digits for each byte: 3 + 2 * 24 = 51 characters.
constexpr size_t kKeyLength = kMark.size() + 2 * kRandomBytes;
// The mark and the first 8 hex digits, 3 + 8.
constexpr size_t kPrefixLength = 11;

}  // namespace

NewKey generate_api_key() {
  const std::string key = std::string(kMark) + crypto::to_hex(crypto::random_bytes(kRandomBytes));
  return {.text = key, .hash = hash_key(key), .prefix = key.substr(0, kPrefixLength)};
}

Result<void> validate_key_format(std::string_view key) {
  if (!key.starts_with(kMark)) return fail("Invalid key format: must start with '{}'", kMark);
  if (key.size() != kKeyLength) {
    return fail("Invalid key format: expected {} characters, got {}", kKeyLength, key.size());
  }
  // The search starts behind the mark, whose own letters are not hex digits. Capitals pass, but
  // hash_key takes the text as it stands, so another case gives another hash.
  if (key.find_first_not_of("0123456789abcdefABCDEF", kMark.size()) != std::string_view::npos) {
    return fail("Invalid key format: contains non-hex characters");
  }
  return {};
}

std::string hash_key(std::string_view key) { return crypto::to_hex(crypto::sha256(key)); }

std::string get_agent_name(const std::vector<ApiKey>& keys, std::string_view key_id) {
  for (const ApiKey& key : keys) {
    if (key.id == key_id) return key.name;
  }
  return "Unknown";
}

}  // namespace kinfolio::cli::gateway::keys
