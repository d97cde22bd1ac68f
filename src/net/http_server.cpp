/*
 * Answers HTTP requests one after another on the calling thread. `serve` waits for a connection
 * and gives it to `serve_connection`, which reads the request, passes it to the service's handler
 * and writes the response. A slow handler or client thus delays everyone behind it. A malformed or
 * oversized request gets a 400 without reaching the handler, while a failure goes to one of the
 * service's callbacks and the loop carries on.
 */
#include "net/http_server.h"

#include "base/text.h"
#include "net/http_status.h"

namespace kinfolio::net {
namespace {

constexpr std::chrono::milliseconds kStopCheckInterval{100};

std::string_view phrase_of(Status status) { return reason_phrase(static_cast<int>(status)); }

/// False when they are beyond a limit.
Result<bool> read_headers(StreamReader& reader, Request& request) {
  // The extra round is for the empty line that ends the headers: 100 headers and that line pass, a
  // 101st header does not. Lines without a colon count too.
  for (size_t count = 0; count <= kMaxHeaders; ++count) {
    const auto line = TRY(reader.read_line());
    if (!line) return false;
    const std::string_view header = text::trim(*line);
    if (header.empty()) return true;
    // Only the first colon separates, so "Host: a:80" keeps "a:80" as its value.
    const size_t colon = header.find(':');
    if (colon == std::string_view::npos) continue;
    request.headers[text::to_lower(text::trim(header.substr(0, colon)))] =
        text::trim(header.substr(colon + 1));
  }
  return false;
}

uint64_t announced_length(const Request& request) {
  return text::parse_integer<uint64_t>(request.header("content-length").value_or("0")).value_or(0);
}

Result<void> serve_connection(Connection& connection, const Service& service) {
  auto request = TRY(read_request(connection.reader()));
  if (!request) {
    TRY(connection.write_all(Response::plain(Status::BadRequest).to_bytes()));
    // Closing with unread input can reset the connection, and the client might then lose the
    // answer just written.
    connection.discard_input();
    return {};
  }
  request->peer_address = connection.peer_address();
  const Response response = TRY(service.handle(*request));
  return connection.write_all(response.to_bytes());
}

}  // namespace

// The view points into this request and is valid only while the header stays unchanged.
std::optional<std::string_view> Request::header(std::string_view lower_case_name) const {
  const auto found = headers.find(lower_case_name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

Response Response::plain(Status status) {
  // `content_type` is a view, so it must refer to text that outlives the response, as a literal
  // does.
  return {status, "text/plain", std::string(phrase_of(status))};
}

Response Response::json(Status status, const json::Value& value) {
  return {status, "application/json", json::write(value)};
}

std::string Response::to_bytes() const {
  return fmt::format(
      "HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
      static_cast<int>(status), phrase_of(status), content_type, body.size(), body);
}

Result<std::optional<Request>> read_request(StreamReader& reader) {
  const auto line = TRY(reader.read_line());
  const auto words = text::split_words(line.value_or(""));
  if (words.size() < 2) return std::nullopt;

  Request request{.method = words[0], .path = words[1]};
  if (!TRY(read_headers(reader, request))) return std::nullopt;

  const uint64_t length = announced_length(request);
  // Checked before the body is read, so a huge announced length costs no memory. Exactly 1,048,576
  // bytes are still accepted.
  if (length > kMaxBodyBytes) return std::nullopt;
  request.body = TRY(reader.read_exactly(length));
  return request;
}

void serve(Listener& listener, const std::atomic<bool>& stop, const Service& service) {
  while (!stop) {
    auto accepted = listener.accept(kStopCheckInterval);
    // There is a third outcome: no client came within the interval. Neither branch runs then, and
    // the loop looks at `stop` again.
    if (!accepted) {
      service.on_accept_error(accepted.error());
    } else if (auto& connection = *accepted) {
      const auto served = serve_connection(*connection, service);
      if (!served) service.on_request_error(served.error());
    }
  }
}

}  // namespace kinfolio::net
