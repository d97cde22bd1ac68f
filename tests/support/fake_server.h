#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/file_descriptor.h"

namespace kinfolio::test {

struct Received {
  std::string method;
  /// With its query string.
  std::string target;
  /// By their names in lower case.
  std::map<std::string, std::string> headers;
  std::string body;
};

/// A whole HTTP answer with a JSON body.
std::string http_answer(int status, std::string_view body);

/// A remote service on a free loopback port that records what it receives.
class FakeServer {
 public:
  /// Gives the bytes to answer with, on the server's thread; then the connection is closed.
  using Handler = std::function<std::string(const Received&)>;

  explicit FakeServer(Handler handler);
  ~FakeServer();

  uint16_t port() const { return port_; }
  /// "http://127.0.0.1:<port>".
  std::string url() const;
  std::vector<Received> received() const;

 private:
  void serve();

  Handler handler_;
  FileDescriptor listener_;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_ = false;
  mutable std::mutex mutex_;
  std::vector<Received> received_;
  std::thread thread_;
};

/// A loopback port on which nothing listens at the moment.
uint16_t free_port();

/// Sends bytes to a loopback port, closes the sending side, and gives all that comes back.
std::string exchange(uint16_t port, std::string_view request);

}  // namespace kinfolio::test
