#pragma once

#include <string_view>

#include "cli/gateway/types.h"
#include "net/http_server.h"

namespace kinfolio::cli::gateway::server {

template <class Data>
net::Response success(const Data& data) {
  return net::Response::json(net::Status::Ok, types::GatewayApiResponse::ok(to_json(data)));
}

inline net::Response refusal(net::Status status, std::string_view message) {
  return net::Response::json(status, types::GatewayApiResponse::err(message));
}

/// A refusal that has a record of its own in place of the envelope.
template <class Details>
net::Response detailed_refusal(net::Status status, const Details& details) {
  return net::Response::json(status, to_json(details));
}

}  // namespace kinfolio::cli::gateway::server
