/*
 * Plays a remote HTTP service within the test process, and the client for tests of a real server.
 * One thread polls the listener, reads a request, records it under the mutex, and sends what the
 * handler returns. Connections are served one after another and closed after a single answer.
 */
#include "support/fake_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <optional>
#include <stdexcept>

#include "base/text.h"
#include "platform/files.h"
#include "platform/process.h"

namespace kinfolio::test {
namespace {

sockaddr_in loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

FileDescriptor owned_socket(int number) {
  platform::report_failed_writes_as_errors();
  // Without this, programs that a test starts would inherit the socket and keep the connection
  // open after it is closed here.
  fcntl(number, F_SETFD, FD_CLOEXEC);
  // A silent peer makes `read` fail after a minute, so a test ends instead of hanging.
  const timeval patience{.tv_sec = 60};
  setsockopt(number, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  return FileDescriptor(number);
}

uint16_t bind_free_port(const FileDescriptor& socket) {
  sockaddr_in address = loopback(0);
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // Port 0 lets the kernel choose; `getsockname` then overwrites `address` with the port it chose.
  if (bind(socket.get(), generic, size) != 0 || getsockname(socket.get(), generic, &size) != 0) {
    throw std::runtime_error("no free port");
  }
  return ntohs(address.sin_port);
}

bool read_more(const FileDescriptor& socket, std::string& bytes) {
  std::array<char, 16384> chunk;
  const ssize_t size = read(socket.get(), chunk.data(), chunk.size());
  if (size > 0) bytes.append(chunk.data(), static_cast<size_t>(size));
  // The end of the input, a timeout and an error all give false.
  return size > 0;
}

std::optional<Received> read_request(const FileDescriptor& socket) {
  std::string bytes;
  while (!text::contains(bytes, "\r\n\r\n")) {
    if (!read_more(socket, bytes)) return std::nullopt;
  }
  const size_t body_at = bytes.find("\r\n\r\n") + 4;
  const std::vector<std::string> words = text::split_words(text::first_line(bytes));
  if (words.size() < 2) return std::nullopt;

  // Reads do not stop at the blank line, so the start of the body may already be here. With a
  // length of 5 and "ab" read so far, the loop at the end waits for 3 more bytes.
  Received request{.method = words[0], .target = words[1], .body = bytes.substr(body_at)};
  // Cutting the body off first keeps its lines from being taken for headers. The request line is
  // erased next, and the views in the loop point into `bytes`, which must not change until it
  // ends.
  bytes.resize(body_at);
  size_t length = 0;
  for (const std::string_view line : text::split_lines(bytes.erase(0, bytes.find('\n') + 1))) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = text::to_ascii_lower(line.substr(0, colon));
    request.headers[name] = text::trim(line.substr(colon + 1));
    if (name == "content-length") length = std::stoul(request.headers[name]);
  }
  while (request.body.size() < length) {
    if (!read_more(socket, request.body)) return std::nullopt;
  }
  return request;
}

}  // namespace

std::string http_answer(int status, std::string_view body) {
  return fmt::format(
      "HTTP/1.1 {} -\r\nContent-Type: application/json\r\nContent-Length: {}\r\n"
      "Connection: close\r\n\r\n{}",
      status, body.size(), body);
}

FakeServer::FakeServer(Handler handler)
    : handler_(std::move(handler)),
      listener_(owned_socket(socket(AF_INET, SOCK_STREAM, 0))),
      port_(bind_free_port(listener_)) {
  listen(listener_.get(), SOMAXCONN);
  // Started last, when the members that `serve` uses are ready and the socket listens.
  thread_ = std::thread([this] { serve(); });
}

FakeServer::~FakeServer() {
  // The flag must be set before joining. The thread looks at it between connections, so a request
  // in progress is finished first.
  stopping_ = true;
  thread_.join();
}

std::string FakeServer::url() const { return fmt::format("http://127.0.0.1:{}", port_); }

std::vector<Received> FakeServer::received() const {
  const std::lock_guard lock(mutex_);
  return received_;
}

void FakeServer::serve() {
  while (!stopping_) {
    pollfd waiting{listener_.get(), POLLIN, 0};
    // The short wait lets the loop notice `stopping_` within about 10ms when nobody connects.
    if (poll(&waiting, 1, 10) <= 0) continue;
    const FileDescriptor connection = owned_socket(accept(listener_.get(), nullptr, nullptr));
    const std::optional<Received> request = read_request(connection);
    if (!request) continue;
    {
      // Recorded before the answer is sent, so a client that has its answer also finds its request
      // in `received`. The lock is released before the handler runs, which may therefore call
      // `received` itself.
      const std::lock_guard lock(mutex_);
      received_.push_back(*request);
    }
    ignore_failure(platform::write_all(connection.get(), handler_(*request)));
  }
}

uint16_t free_port() { return bind_free_port(owned_socket(socket(AF_INET, SOCK_STREAM, 0))); }

std::string exchange(uint16_t port, std::string_view request) {
  const FileDescriptor connection = owned_socket(socket(AF_INET, SOCK_STREAM, 0));
  const sockaddr_in address = loopback(port);
  if (connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return "";
  }
  // A server may answer and close before it has read everything.
  ignore_failure(platform::write_all(connection.get(), request));
  // Tells the server that no more will come, while the answer can still be read.
  shutdown(connection.get(), SHUT_WR);
  std::string answer;
  while (read_more(connection, answer)) continue;
  return answer;
}

}  // namespace kinfolio::test
