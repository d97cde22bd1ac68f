/*
 * Provides TCP over IPv4 with deadlines, on non-blocking sockets. `Listener::bind` opens the
 * listening socket and `accept` turns a waiting client into a `Connection`. Reading through
 * `reader_` and writing through `write_all` both end in `transfer`, which tries the system call
 * and polls when it would block. The read deadline is set once, when the connection is made, and
 * spans all reading through `reader_`; each `write_all` starts a new one.
 */
#include "net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>

namespace kinfolio::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Bounds the whole of `discard_input`, however steadily the peer keeps sending.
constexpr std::chrono::seconds kDiscardTime{1};

#ifdef __APPLE__
// macOS has no MSG_NOSIGNAL: `prepare` tells each socket itself not to raise SIGPIPE.
constexpr int kSendFlags = 0;
#else
// Without this flag, sending to a peer that has closed raises SIGPIPE, which ends the process by
// default.
constexpr int kSendFlags = MSG_NOSIGNAL;
#endif

// Must directly follow the failed call, since a later one may overwrite `errno`.
Failure last_error() { return fail(system_error(errno)); }

bool should_try_again() { return errno == EAGAIN || errno == EINTR; }

/// Non-blocking, and not handed on to the programs that we start.
Result<void> prepare(int socket) {
  // Accepted sockets need this as well, because Linux does not pass the listener's flag on to
  // them.
  if (fcntl(socket, F_SETFL, O_NONBLOCK) < 0) return last_error();
  if (fcntl(socket, F_SETFD, FD_CLOEXEC) < 0) return last_error();
#ifdef __APPLE__
  // This fails only when the peer has gone already.
  const int on = 1;
  setsockopt(socket, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
  return {};
}

/// False when the time passes or a signal arrives first.
Result<bool> wait_until_ready(int socket, short event, milliseconds wait) {
  pollfd watched{.fd = socket, .events = event};
  const int ready = poll(&watched, 1, static_cast<int>(wait.count()));
  if (ready < 0 && errno != EINTR) return last_error();
  return ready > 0;
}

/// Calls `recv` or `send` until it moves some bytes or meets the end of the stream.
template <class Call>
Result<size_t> transfer(int socket, short event, Clock::time_point deadline, const Call& call) {
  while (true) {
    // Rounded up, so that a remaining 0.3 ms becomes a wait of 1 ms and not a premature timeout.
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds::zero()) return fail(system_error(ETIMEDOUT));
    const ssize_t count = call();
    // Zero is a result too: from `recv` with a non-empty buffer it means that the peer has
    // finished sending.
    if (count >= 0) return static_cast<size_t>(count);
    if (!should_try_again()) return last_error();
    // Whether the socket became ready does not matter here: the next round checks the deadline and
    // tries the call again.
    TRY(wait_until_ready(socket, event, left));
  }
}

StreamReader::Source receiver(int socket, Clock::time_point deadline) {
  // Captured by value because the source outlives this call. It holds the bare descriptor without
  // owning it, so the socket must stay open as long as the source is used.
  return [socket, deadline](std::span<char> buffer) {
    return transfer(socket, POLLIN, deadline,
                    [&] { return recv(socket, buffer.data(), buffer.size(), 0); });
  };
}

std::string to_text(in_addr address) {
  std::array<char, INET_ADDRSTRLEN> text{};
  inet_ntop(AF_INET, &address, text.data(), text.size());
  return text.data();
}

}  // namespace

bool is_loopback(std::string_view address) {
  return address.starts_with("127.") || address == "::1";
}

// Members are initialized in the order of their declaration, so `socket_` must be declared before
// `reader_`, which needs its descriptor. The parameter `socket` has been moved from by then.
Connection::Connection(FileDescriptor socket, std::string peer_address, milliseconds time_limit)
    : socket_(std::move(socket)),
      peer_address_(std::move(peer_address)),
      time_limit_(time_limit),
      reader_(receiver(socket_.get(), Clock::now() + time_limit)) {}

Result<std::string> Connection::read_line() {
  auto line = TRY(reader_.read_line());
  if (!line) return fail("A line of the request is too long");
  return std::move(*line);
}

Result<void> Connection::write_all(std::string_view bytes) {
  const auto deadline = Clock::now() + time_limit_;
  // Captures `bytes` by reference, so each attempt sends what is left after `remove_prefix`. A
  // single `send` may take only part of it.
  const auto send_rest = [&] {
    return send(socket_.get(), bytes.data(), bytes.size(), kSendFlags);
  };
  while (!bytes.empty()) {
    const size_t sent = TRY(transfer(socket_.get(), POLLOUT, deadline, send_rest));
    bytes.remove_prefix(sent);
  }
  return {};
}

// Ends our side first, so that the peer sees the answer is complete, then reads until the peer
// closes, an error occurs or the time is up.
void Connection::discard_input() {
  shutdown(socket_.get(), SHUT_WR);
  const auto receive = receiver(socket_.get(), Clock::now() + kDiscardTime);
  std::array<char, kMaxLineBytes> buffer;
  while (receive(buffer).value_or(0) > 0) {
  }
}

Result<Listener> Listener::bind(const char* address, uint16_t port) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  // Takes a numeric IPv4 address only; a name such as "localhost" is an error.
  if (inet_pton(AF_INET, address, &local.sin_addr) != 1) return fail(system_error(EINVAL));

  FileDescriptor socket(::socket(AF_INET, SOCK_STREAM, 0));
  if (!socket) return last_error();
  TRY(prepare(socket.get()));

  const int on = 1;
  auto* name = reinterpret_cast<sockaddr*>(&local);
  socklen_t size = sizeof local;
  // SO_REUSEADDR must be set before binding. It lets a restarted server take its port again while
  // old connections linger in TIME_WAIT.
  if (setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0 ||
      ::bind(socket.get(), name, size) < 0 || listen(socket.get(), SOMAXCONN) < 0 ||
      getsockname(socket.get(), name, &size) < 0) {
    return last_error();
  }
  // `getsockname` has filled in the actual port, so binding to port 0 yields the one that the
  // system chose.
  return Listener(std::move(socket), ntohs(local.sin_port));
}

Result<std::optional<Connection>> Listener::accept(milliseconds wait, milliseconds time_limit) {
  if (!TRY(wait_until_ready(socket_.get(), POLLIN, wait))) return std::nullopt;

  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  FileDescriptor socket(::accept(socket_.get(), reinterpret_cast<sockaddr*>(&peer), &size));
  // The client may have gone between the poll and this call. The non-blocking listener then
  // reports EAGAIN instead of waiting, and that counts as no connection.
  if (!socket && should_try_again()) return std::nullopt;
  if (!socket) return last_error();
  TRY(prepare(socket.get()));
  return Connection(std::move(socket), to_text(peer.sin_addr), time_limit);
}

}  // namespace kinfolio::net
