/*
 * Acts as an agent that talks to the gateway: it stores a key, builds requests, and starts the
 * real program on a free port. The port is read from the program's own output, and each request
 * then goes over a new loopback connection.
 */
#include "support/gateway.h"

#include "base/json.h"
#include "cli/gateway/keys.h"

#include "support/fake_server.h"

namespace kinfolio::test {
namespace {

constexpr std::string_view kListening = "Gateway server listening on 0.0.0.0:";

}  // namespace

std::string add_agent(Database& db, const std::string& name) {
  const auto key = cli::gateway::keys::generate_api_key();
  // The store is given only the hash and the prefix, so the returned text is the caller's one
  // chance to keep the key.
  must(db.insert_api_key(name, name, key.hash, key.prefix));
  return key.text;
}

QueueEntry text_message(const std::string& id, const std::string& body) {
  return {.id = id,
          .api_key_id = "bot",
          .channel = "sms",
          .recipient_address = "+15551234567",
          .body = body,
          .priority = "normal"};
}

std::string sms_request(std::string_view recipient, std::string_view body) {
  return json::write(
      json::Object().add("channel", "sms").add("recipient_address", recipient).add("body", body));
}

std::string gateway_request(std::string_view action, std::string_view key, std::string_view body) {
  // An empty key leaves the header out altogether, which is how a request without a key is made.
  const std::string key_header = key.empty() ? "" : fmt::format("X-Gateway-Key: {}\r\n", key);
  return fmt::format("{} HTTP/1.1\r\n{}Content-Length: {}\r\n\r\n{}", action, key_header,
                     body.size(), body);
}

RunningGateway::RunningGateway(const Home& home)
    : screen(home.start({"gateway", "start", "--foreground", "--port", "0"})),
      port(listening_port(screen.await(kListening).text())) {}

std::string RunningGateway::ask(std::string_view action, std::string_view key,
                                std::string_view body) const {
  return test::exchange(port, gateway_request(action, key, body));
}

uint16_t listening_port(std::string_view output) {
  // The output must contain the announcement; the last one counts, and `stoi` stops at the first
  // character after the digits.
  const std::string rest(output.substr(output.rfind(kListening) + kListening.size()));
  return static_cast<uint16_t>(std::stoi(rest));
}

}  // namespace kinfolio::test
