#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/database.h"

#include "support/home.h"

/// An agent, as the tests and the benchmark of the gateway play it.
namespace kinfolio::test {

/// Stores a key whose identifier and name are both `name`, and gives its text.
std::string add_agent(Database& db, const std::string& name);

/// A text message of the agent "bot".
QueueEntry text_message(const std::string& id, const std::string& body);

/// The body of a request to send a text message.
std::string sms_request(std::string_view recipient, std::string_view body);

/// The bytes of a request; `action` is its method and path.
std::string gateway_request(std::string_view action, std::string_view key = "",
                            std::string_view body = "");

/// A gateway in the foreground, on a port that the system chose.
struct RunningGateway {
  explicit RunningGateway(const Home& home);

  /// The whole answer.
  std::string ask(std::string_view action, std::string_view key = "",
                  std::string_view body = "") const;

  Terminal screen;
  uint16_t port;
};

/// The port in the last "listening on" line of a gateway's output.
uint16_t listening_port(std::string_view output);

}  // namespace kinfolio::test
