/*
 * Fetches the agent service's health over HTTP and unwraps the envelope around it, turning each
 * way of failing into an error with its own message.
 */
#include "cli/bridge/client.h"

#include "base/json_record.h"
#include "net/http_client.h"

namespace kinfolio::cli::bridge {
namespace {

// Bounds how long a status command waits for a service that does not answer.
constexpr std::chrono::seconds kHealthTimeout{5};

}  // namespace

Result<HealthStatus> health_check(uint16_t port) {
  const net::ClientRequest request{.url = fmt::format("http://localhost:{}/bridge/health", port),
                                   .timeout = kHealthTimeout};
  const net::ClientResponse response = TRY(net::fetch(request));
  if (!response.is_success()) return fail("Health check failed: {}", response.status_text());

  const HealthAnswer answer = TRY(json::parse_as<HealthAnswer>(response.body));
  // Checked before `data`, so that a refusal reports the service's own error instead of missing
  // data.
  if (!answer.success) return fail("Health check error: {}", answer.error.value_or("unknown"));
  if (!answer.data) return fail("Missing health status data");
  return *answer.data;
}

}  // namespace kinfolio::cli::bridge
