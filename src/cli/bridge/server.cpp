/*
 * Serves the bridge's HTTP endpoints and answers in JSON envelopes that carry `success` with
 * either `data` or `error`. `start` binds the port and hands each request to `route`, which
 * answers health checks at once and verifies the POST endpoints before their handlers run.
 * Handlers and error callbacks write to one `EventLog`, which the caller reads after `start`
 * returns.
 */
#include "cli/bridge/server.h"

#include "base/json_record.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::bridge {
namespace {

using net::Request;
using net::Response;
using net::Status;

constexpr const char* kInterfaceVersion = "1.0";

// Without an argument the envelope still has its `data` key, holding null.
Response accepted(json::Value data = nullptr) {
  return Response::json(Status::Ok,
                        json::Object().add("success", true).add("data", std::move(data)));
}

Response refused(Status status, const std::string& message) {
  return Response::json(status, json::Object().add("success", false).add("error", message));
}

}  // namespace

Result<void> BridgeServer::start(const std::atomic<bool>& stop) {
  net::Listener listener = TRY(net::Listener::bind(net::kLoopback, port_));
  TRY(ui::print("Bridge server listening on localhost:{}\n", listener.port()));
  // The callbacks capture `this`, so the server must outlive the `serve` call.
  const net::Service service{
      .handle = [this](const Request& request) { return route(request); },
      .on_accept_error =
          [this](const Error& error) { events_.add_error("Accept error: " + error.message); },
      .on_request_error = [this](const Error& error) { events_.add_error(error.message); }};
  net::serve(listener, stop, service);
  return ui::print("Bridge server shutting down\n");
}

Response BridgeServer::route(const Request& request) {
  if (request.method == "GET" && request.path == "/bridge/health") return handle_health();

  const bool is_outbound = request.path == "/bridge/outbound";
  const bool is_kill = request.path == "/bridge/kill";
  // Unknown paths and wrong methods get a 404 before any verification, so a GET on the kill path
  // is answered like a path that does not exist.
  if (request.method != "POST" || !(is_outbound || is_kill)) {
    return Response::plain(Status::NotFound);
  }
  // Must stay ahead of both handlers, which parse and log the body without checking credentials
  // themselves.
  const auto verified = verify_request(credentials_, request, Timestamp::now());
  if (!verified) return refused(Status::Unauthorized, verified.error().message);
  return is_outbound ? handle_outbound(request) : handle_kill(request);
}

Response BridgeServer::handle_health() const {
  // Counts from the construction of the server, not from the first request. The steady clock keeps
  // changes of the system time out of it, and the floor turns 59.9 seconds into 59.
  const auto uptime =
      std::chrono::floor<std::chrono::seconds>(std::chrono::steady_clock::now() - started_at_);
  return accepted(to_json({.status = "ok",
                           .uptime_secs = static_cast<uint64_t>(uptime.count()),
                           .version = kInterfaceVersion}));
}

Response BridgeServer::handle_outbound(const Request& request) {
  const auto message = json::parse_as<OutboundMessage>(request.body);
  if (!message) {
    return refused(Status::BadRequest, "Invalid message format: " + message.error().message);
  }
  events_.add_outbound(*message);
  return accepted();
}

Response BridgeServer::handle_kill(const Request& request) {
  // A body that does not parse still counts as a kill request, logged with "no reason", whereas a
  // malformed outbound message is refused.
  events_.add_kill(json::parse_as<KillRequest>(request.body).value_or(KillRequest{}));
  return accepted();
}

}  // namespace kinfolio::cli::bridge
