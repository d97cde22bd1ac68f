#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_descriptor.h"
#include "base/result.h"
#include "net/stream_reader.h"

namespace kinfolio::net {

inline constexpr const char* kLoopback = "127.0.0.1";
inline constexpr const char* kAllInterfaces = "0.0.0.0";

/// How long a peer has for all that it sends, and again for taking an answer.
inline constexpr std::chrono::seconds kPeerTimeLimit{30};

/// Whether an address such as "127.0.0.1" or "::1" is this machine's own.
bool is_loopback(std::string_view address);

/// An accepted TCP connection. All its reads together must finish within the time limit, so that a
/// peer that trickles bytes cannot hold it for ever.
class Connection {
 public:
  /// `socket` is non-blocking.
  Connection(FileDescriptor socket, std::string peer_address, std::chrono::milliseconds time_limit);

  const std::string& peer_address() const { return peer_address_; }
  StreamReader& reader() { return reader_; }

  /// With its line feed; empty at the end of the stream. A line that is too long is an error.
  Result<std::string> read_line();
  Result<void> write_all(std::string_view bytes);
  /// Ends our side and drops what the peer still sends, for a moment at most. Closing with bytes
  /// unread would reset the connection, and the peer could lose the answer.
  void discard_input();

 private:
  FileDescriptor socket_;
  std::string peer_address_;
  std::chrono::milliseconds time_limit_;
  StreamReader reader_;
};

/// A listening IPv4 socket.
class Listener {
 public:
  /// With port 0 the system chooses one.
  static Result<Listener> bind(const char* address, uint16_t port);

  uint16_t port() const { return port_; }

  /// Absent when nobody connects within `wait`, or when a signal ends the wait.
  Result<std::optional<Connection>> accept(std::chrono::milliseconds wait,
                                           std::chrono::milliseconds time_limit = kPeerTimeLimit);

 private:
  Listener(FileDescriptor socket, uint16_t port) : socket_(std::move(socket)), port_(port) {}

  FileDescriptor socket_;
  uint16_t port_;
};

}  // namespace kinfolio::net
