#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "cli/gateway/decision.h"
#include "cli/gateway/filter.h"
#include "net/http_server.h"

namespace kinfolio::cli::gateway::server {

/// The gateway's routes. Each request opens the store for itself, so that nothing is held while
/// the server is idle and a store that was restored meanwhile is the one that is used.
class GatewayServer {
 public:
  /// Loads the content filters, which then hold for as long as the server runs.
  static Result<GatewayServer> create(Database& db, uint16_t port);

  /// Serves on all interfaces until `stop` is set. Fails when it cannot listen.
  Result<void> start(const std::atomic<bool>& stop,
                     const std::function<void()>& on_listening) const;

  /// The route table. After an error the peer gets no answer.
  Result<net::Response> route(const net::Request& request) const;

 private:
  GatewayServer() = default;

  /// An agent whose key is valid, and the store in which the key was found.
  struct Agent {
    Database db;
    ApiKey key;
  };
  Result<Agent> authenticate(const net::Request& request) const;

  Result<net::Response> handle_send(const net::Request& request) const;
  Result<net::Response> handle_health() const;
  Result<net::Response> handle_action_status(const net::Request& request,
                                             std::string_view id) const;
  Result<net::Response> handle_list_queue() const;
  Result<net::Response> handle_decision(std::string_view id, Decision decision) const;

  uint16_t port_ = 0;
  std::filesystem::path db_path_;
  filter::ContentFilterMatcher filter_matcher_;
  std::chrono::steady_clock::time_point started_at_;
};

}  // namespace kinfolio::cli::gateway::server
