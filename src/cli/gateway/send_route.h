#pragma once

#include <string_view>

#include "cli/gateway/filter.h"
#include "net/http_server.h"

namespace kinfolio::cli::gateway::server {

/// Checks the request of an authenticated agent and puts it into the queue. It never sends.
Result<net::Response> submit_message(Database& db, const ApiKey& key,
                                     const filter::ContentFilterMatcher& filters,
                                     std::string_view request_body);

}  // namespace kinfolio::cli::gateway::server
