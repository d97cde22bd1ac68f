#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kinfolio {

/// A provider's stored sign-in. The access token expires at `expires_at`, in Unix seconds.
struct OAuthToken {
  std::string email;
  std::string refresh_token;
  std::optional<std::string> access_token;
  std::optional<int64_t> expires_at;

  bool operator==(const OAuthToken&) const = default;
};

}  // namespace kinfolio
