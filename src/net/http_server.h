#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "net/socket.h"

/// The HTTP/1.1 that the gateway and the bridge speak: one request for each connection, and one
/// connection at a time.
namespace kinfolio::net {

inline constexpr size_t kMaxHeaders = 100;
inline constexpr size_t kMaxBodyBytes = size_t{1024} * 1024;

enum class Status {
  Ok = 200,
  BadRequest = 400,
  Unauthorized = 401,
  Forbidden = 403,
  NotFound = 404,
  TooManyRequests = 429
};

struct Request {
  std::string method;
  /// As it was sent, with any query string and percent-escapes.
  std::string path;
  /// By their names in lower case. Of a repeated header, the last.
  std::map<std::string, std::string, std::less<>> headers;
  std::string body;
  /// See `is_loopback`.
  std::string peer_address;

  std::optional<std::string_view> header(std::string_view lower_case_name) const;
};

struct Response {
  Status status = Status::Ok;
  std::string_view content_type;
  std::string body;

  /// Plain text that is the status's own phrase, such as "Not Found".
  static Response plain(Status status);
  static Response json(Status status, const json::Value& value);

  /// The whole answer, as it is sent.
  std::string to_bytes() const;
};

/// Absent for a bad request: one without a method and a path, or one beyond a size limit.
Result<std::optional<Request>> read_request(StreamReader& reader);

struct Service {
  /// After a failure the connection is closed without an answer.
  std::function<Result<Response>(const Request&)> handle;
  std::function<void(const Error&)> on_accept_error;
  /// Reading a request, handling it or writing its answer has failed.
  std::function<void(const Error&)> on_request_error;
};

/// Serves until `stop` is set, which it notices within 100 ms or after the current connection.
void serve(Listener& listener, const std::atomic<bool>& stop, const Service& service);

}  // namespace kinfolio::net
