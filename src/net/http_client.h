#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace kinfolio::net {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct ClientRequest {
  std::string url;
  Fields headers;
  /// With a body the request is a POST, without one a GET.
  std::optional<std::string> body;
  std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

struct ClientResponse {
  int status = 0;
  std::string body;

  bool is_success() const { return status >= 200 && status <= 299; }
  /// Such as "401 Unauthorized".
  std::string status_text() const;
};

/// Speaks HTTP and HTTPS only, checks certificates and follows no redirect. Any status is a
/// success here; a header with a line break in it and an answer beyond 16 MB are errors.
Result<ClientResponse> fetch(const ClientRequest& request);

/// As in a query string or a form's body.
std::string encode_form(const Fields& fields);
std::string encode_form_value(std::string_view text);
Fields decode_form(std::string_view text);

}  // namespace kinfolio::net
