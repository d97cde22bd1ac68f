#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/time.h"
#include "net/http_server.h"

/// How the agent service proves that a request is its own, and recent.
namespace kinfolio::cli::bridge {

struct Credentials {
  std::string secret;
  /// An empty token is still one that every request must carry.
  std::optional<std::string> token;
};

std::string generate_secret();
std::string generate_token();

/// HMAC-SHA256 of "<timestamp>.<body>", in lower-case hexadecimal digits.
std::string compute_signature(std::string_view secret, std::string_view timestamp,
                              std::string_view body);

Result<void> verify_signature(std::string_view secret, std::string_view timestamp,
                              std::string_view body, std::string_view signature, Timestamp now);

/// Checks the token, the age and the signature. A failure's message is meant for the peer.
Result<void> verify_request(const Credentials& credentials, const net::Request& request,
                            Timestamp now);

}  // namespace kinfolio::cli::bridge
