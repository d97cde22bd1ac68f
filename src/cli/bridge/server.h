#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "cli/bridge/events.h"
#include "cli/bridge/signing.h"
#include "net/http_server.h"

namespace kinfolio::cli::bridge {

/// Takes signed requests from the agent service on this machine. It only takes note of them: it
/// sends no message, and a kill request stops nothing.
class BridgeServer {
 public:
  BridgeServer(uint16_t port, Credentials credentials)
      : port_(port), credentials_(std::move(credentials)) {}

  /// Serves until `stop` is set. Fails when it cannot listen.
  Result<void> start(const std::atomic<bool>& stop);
  const EventLog& events() const { return events_; }

  net::Response route(const net::Request& request);

 private:
  net::Response handle_health() const;
  net::Response handle_outbound(const net::Request& request);
  net::Response handle_kill(const net::Request& request);

  uint16_t port_;
  Credentials credentials_;
  std::chrono::steady_clock::time_point started_at_ = std::chrono::steady_clock::now();
  EventLog events_;
};

}  // namespace kinfolio::cli::bridge
