/*
 * Makes the bridge's credentials and checks requests against them. `verify_request` compares the
 * token if one is configured, then takes the timestamp and signature headers to
 * `verify_signature`, which checks the age before it computes the HMAC. The first check that fails
 * ends the verification and supplies the message.
 */
#include "cli/bridge/signing.h"

#include <algorithm>

#include "base/crypto.h"
#include "base/text.h"

namespace kinfolio::cli::bridge {
namespace {

// Counts of random bytes; in hexadecimal the secret has 64 digits and the token 32.
constexpr size_t kSecretBytes = 32;
constexpr size_t kTokenBytes = 16;
constexpr uint64_t kMaxDriftSeconds = 300;

Result<std::string_view> require_header(const net::Request& request, std::string_view name) {
  // Looks the header up in lower case, but names it in the error as the caller wrote it.
  const auto value = request.header(text::to_ascii_lower(name));
  if (!value) return fail("Missing {} header", name);
  return *value;
}

Result<void> verify_timestamp(std::string_view timestamp, Timestamp now) {
  const auto signed_at = text::parse_integer<uint64_t>(timestamp);
  if (!signed_at) return fail("Invalid timestamp format");
  // Must precede the cast below, which would turn a negative time into a huge unsigned one.
  if (now.unix_seconds < 0) return fail("System time error");

  const auto clock = static_cast<uint64_t>(now.unix_seconds);
  // Subtracts the smaller from the larger, since unsigned subtraction would wrap otherwise. The
  // limit holds both ways: at clock 1000, stamps from 700 to 1300 pass, while 699 and 1301 have a
  // drift of 301 and fail.
  const uint64_t drift = std::max(clock, *signed_at) - std::min(clock, *signed_at);
  if (drift <= kMaxDriftSeconds) return {};
  return fail("Timestamp too far from current time (drift: {}s, max: {}s)", drift,
              kMaxDriftSeconds);
}

}  // namespace

std::string generate_secret() { return crypto::to_hex(crypto::random_bytes(kSecretBytes)); }

std::string generate_token() { return crypto::to_hex(crypto::random_bytes(kTokenBytes)); }

std::string compute_signature(std::string_view secret, std::string_view timestamp,
                              std::string_view body) {
  // Signs the timestamp as received, not as a parsed number, so both sides hash the same
  // characters. Timestamp "1000" with body "{}" gives "1000.{}".
  return crypto::to_hex(crypto::hmac_sha256(secret, fmt::format("{}.{}", timestamp, body)));
}

Result<void> verify_signature(std::string_view secret, std::string_view timestamp,
                              std::string_view body, std::string_view signature, Timestamp now) {
  TRY(verify_timestamp(timestamp, now));
  // Compares the texts exactly, so a signature in upper-case digits fails. The constant-time
  // comparison keeps the duration from telling how much of it matched.
  if (!crypto::equals_constant_time(signature, compute_signature(secret, timestamp, body))) {
    return fail("Signature verification failed");
  }
  return {};
}

Result<void> verify_request(const Credentials& credentials, const net::Request& request,
                            Timestamp now) {
  if (credentials.token) {
    const std::string_view token = TRY(require_header(request, "X-Bridge-Token"));
    if (!crypto::equals_constant_time(token, *credentials.token)) return fail("Invalid token");
  }
  const std::string_view timestamp = TRY(require_header(request, "X-Bridge-Timestamp"));
  const std::string_view signature = TRY(require_header(request, "X-Bridge-Signature"));
  return verify_signature(credentials.secret, timestamp, request.body, signature, now);
}

}  // namespace kinfolio::cli::bridge
