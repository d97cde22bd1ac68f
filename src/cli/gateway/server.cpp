/*
 * Runs the HTTP side of the gateway: it binds a port, routes each request by method and path, and
 * turns results into responses. Agents prove themselves with a key to send messages and to ask
 * after their own; listing the queue and deciding on entries depend instead on the peer being on
 * this machine. `create` must come first, since it loads the filters, the store's path and the
 * start time that the handlers read. Handlers are const and open their own store, so they share
 * only this fixed state.
 */
#include "cli/gateway/server.h"

#include "base/text.h"
#include "cli/gateway/answers.h"
#include "cli/gateway/keys.h"
#include "cli/gateway/send_route.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::gateway::server {
namespace {

using net::Request;
using net::Response;
using net::Status;

constexpr std::string_view kActionsPrefix = "/gateway/actions/";
constexpr std::string_view kQueuePrefix = "/gateway/queue/";

/// The id in "/gateway/queue/<id>/<decision>". It is empty when that part is left out.
std::optional<std::string_view> id_to_decide(std::string_view path, Decision decision) {
  const std::string suffix = fmt::format("/{}", name_of(decision));
  if (!path.starts_with(kQueuePrefix) || !path.ends_with(suffix)) return std::nullopt;
  path.remove_suffix(suffix.size());
  // The prefix and the suffix may share a slash. For "/gateway/queue/approve", with a decision
  // named "approve", removing the suffix leaves 14 characters while the prefix has 15; without the
  // minimum, substr would throw.
  return path.substr(std::min(path.size(), kQueuePrefix.size()));
}

Response local_only() {
  return refusal(Status::Forbidden, "This endpoint is only accessible from localhost");
}

}  // namespace

Result<GatewayServer> GatewayServer::create(Database& db, uint16_t port) {
  GatewayServer server;
  server.port_ = port;
  server.db_path_ = TRY(Database::default_path());
  // Better to fail now than with the first request, if the queue cannot be read.
  TRY(db.count_pending_queue());
  const size_t filters = TRY(server.filter_matcher_.reload(db));
  if (filters > 0) TRY(ui::print("Loaded {} content filter(s)\n", filters));
  // A steady clock, so that setting the system time does not change the uptime.
  server.started_at_ = std::chrono::steady_clock::now();
  return server;
}

Result<void> GatewayServer::start(const std::atomic<bool>& stop,
                                  const std::function<void()>& on_listening) const {
  net::Listener listener = TRY(net::Listener::bind(net::kAllInterfaces, port_));
  // The port is asked of the listener, since a configured port of 0 lets the system choose one.
  TRY(ui::print("Gateway server listening on {}:{}\n", net::kAllInterfaces, listener.port()));
  // Called once the port is bound and before serving starts, so it must return for any request to
  // be handled.
  on_listening();
  // The handler keeps `this`, so the server must neither move nor be destroyed until serve
  // returns.
  const net::Service service{
      .handle = [this](const Request& request) { return route(request); },
      .on_accept_error = [](const Error& why) { ui::eprint("Accept error: {}\n", why.message); },
      .on_request_error = [](const Error& why) { ui::eprint("Request error: {}\n", why.message); }};
  net::serve(listener, stop, service);
  return {};
}

Result<Response> GatewayServer::route(const Request& request) const {
  const std::string_view path = request.path;
  const bool is_local = net::is_loopback(request.peer_address);

  if (request.method == "GET") {
    if (path == "/gateway/health") return handle_health();
    // Whatever follows the prefix is taken as the id, even an empty text; the lookup decides
    // whether it exists.
    if (path.starts_with(kActionsPrefix)) {
      return handle_action_status(request, path.substr(kActionsPrefix.size()));
    }
    if (path == "/gateway/queue") return is_local ? handle_list_queue() : local_only();
  }
  if (request.method == "POST") {
    if (path == "/gateway/send") return handle_send(request);
    for (const Decision decision : {Decision::Approve, Decision::Deny}) {
      const std::optional<std::string_view> id = id_to_decide(path, decision);
      // Only a loopback peer gets to decide. For any other peer the loop ends without a match and
      // the check below refuses, before a store is opened.
      if (id && is_local) return handle_decision(*id, decision);
    }
    if (text::contains(path, kQueuePrefix)) return local_only();
  }
  return Response::plain(Status::NotFound);
}

Result<GatewayServer::Agent> GatewayServer::authenticate(const Request& request) const {
  const std::optional<std::string_view> presented = request.header("x-gateway-key");
  if (!presented) return fail("Missing X-Gateway-Key header");
  // The format is checked before the store is opened, so a malformed key costs no lookup.
  TRY(keys::validate_key_format(*presented));

  Database db = TRY(Database::open_at(db_path_));
  // The lookup goes by hash, as the text of a key is not stored.
  std::optional<ApiKey> key = TRY(db.find_api_key_by_hash(keys::hash_key(*presented)));
  if (!key) return fail("Invalid API key");
  // A revoked key is still found, which allows an answer of its own instead of "Invalid API key".
  if (key->revoked_at) return fail("API key has been revoked");
  return Agent{.db = std::move(db), .key = std::move(*key)};
}

Result<Response> GatewayServer::handle_send(const Request& request) const {
  Result<Agent> agent = authenticate(request);
  if (!agent) return refusal(Status::Unauthorized, agent.error().message);
  return submit_message(agent->db, agent->key, filter_matcher_, request.body);
}

Result<Response> GatewayServer::handle_health() const {
  Database db = TRY(Database::open_at(db_path_));
  const auto uptime = std::chrono::steady_clock::now() - started_at_;
  // Only opening the store can make this fail; a count that fails is reported as 0. The division
  // drops fractions, so 90.7 seconds become 90.
  return success(
      types::HealthResponse{.uptime_secs = static_cast<uint64_t>(uptime / std::chrono::seconds(1)),
                            .pending_count = db.count_pending_queue().value_or(0)});
}

Result<Response> GatewayServer::handle_action_status(const Request& request,
                                                     std::string_view id) const {
  Result<Agent> agent = authenticate(request);
  if (!agent) return refusal(Status::Unauthorized, agent.error().message);

  // Another key's entry must look like one that does not exist.
  const std::optional<QueueEntry> entry = TRY(agent->db.get_queue_entry(id));
  if (!entry || entry->api_key_id != agent->key.id) {
    return refusal(Status::NotFound, "Action not found");
  }
  // A stored status that matches no known name is reported as pending.
  return success(types::ActionStatusResponse{
      .action_id = entry->id,
      .status = types::parse_queue_status(entry->status).value_or(types::QueueStatus::Pending),
      .error_message = entry->error_message,
      .sent_at = entry->sent_at});
}

Result<Response> GatewayServer::handle_list_queue() const {
  Database db = TRY(Database::open_at(db_path_));
  std::vector<QueueEntry> waiting = TRY(db.list_pending_queue());
  const std::vector<ApiKey> agents = TRY(db.list_api_keys());

  types::QueueListResponse list;
  for (QueueEntry& entry : waiting) {
    // The name must be looked up before the entry is moved, because the move may empty its
    // api_key_id.
    std::string agent_name = keys::get_agent_name(agents, entry.api_key_id);
    list.entries.push_back({.entry = std::move(entry), .agent_name = std::move(agent_name)});
  }
  return success(list);
}

Result<Response> GatewayServer::handle_decision(std::string_view id, Decision decision) const {
  Database db = TRY(Database::open_at(db_path_));
  const DecisionOutcome outcome = TRY(decide(db, id, decision));
  if (const auto* refused = std::get_if<Refused>(&outcome)) {
    const bool is_missing = refused->reason == Refused::Reason::NotFound;
    return refusal(is_missing ? Status::NotFound : Status::BadRequest, refused->message);
  }
  // Any outcome that is not Refused must be Settled here, or std::get throws; a further
  // alternative would need its own branch above.
  const auto& settled = std::get<Settled>(outcome);
  // Returned as an error and not as a refusal, so by the rule of `route` the peer gets no answer.
  if (settled.not_recorded) return fail(*settled.not_recorded);
  return success(settled.action);
}

}  // namespace kinfolio::cli::gateway::server
