/*
 * Checks which requests the reader accepts, rejects or fails on, then drives a real listener over
 * loopback sockets. The reader tests replace the socket with a callback that hands out bytes, and
 * `outcome` flattens each result to one string so that a table can hold the cases. The server
 * tests use real peers, one that is too slow and several that send broken requests, and expect the
 * server to keep serving after each.
 */
#include "net/http_server.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <sys/socket.h>

#include <thread>

#include "base/text.h"

#include "support/fake_server.h"
#include "support/results.h"

namespace kinfolio::net {
namespace {

using namespace std::chrono_literals;
using test::must;
using testing::ElementsAre;
using testing::EndsWith;

/// What the reader makes of `bytes` when they arrive in pieces of at most `piece` bytes.
std::string outcome(std::string_view bytes, size_t piece) {
  // The callback shortens the captured view as it copies, so each call goes on where the last one
  // ended. Once the view is empty it returns 0, which stands for the end of the input.
  StreamReader reader([&](std::span<char> buffer) {
    const size_t count = bytes.copy(buffer.data(), std::min(piece, buffer.size()));
    bytes.remove_prefix(count);
    return count;
  });
  // Three results are told apart: a failed read is "error", a read that succeeds without yielding
  // a request is "bad", and otherwise the fields are joined with "-" for a missing header.
  const auto read = read_request(reader);
  if (!read) return "error";
  const auto& request = *read;
  if (!request) return "bad";
  return fmt::format("{}|{}|{}|{}", request->method, request->path,
                     request->header("x").value_or("-"), request->body);
}

TEST(RequestReader, ReadsTheSameHoweverTheBytesArrive) {
  const std::string post = "POST / HTTP/1.1\r\n";
  // "x:" takes 2 bytes and the line break 1, so a header line with this value is exactly
  // `kMaxLineBytes` long; one more "v" must be refused.
  const std::string longest(kMaxLineBytes - 3, 'v');
  const std::string largest(kMaxBodyBytes, 'b');
  // The table fixes some choices that are easy to change by accident: the last of two
  // Content-Length headers wins, "-1" and "1x" count as no body, lines without a colon are skipped
  // yet count towards `kMaxHeaders`, and a byte that is not UTF-8 is an error in a header but
  // allowed in a body.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "bad"},
      {"\r\nGET / HTTP/1.1\r\n\r\n", "bad"},
      {"GET\r\n", "bad"},
      {"  get \t/a?b  HTTP/1.0 more", "get|/a?b|-|"},
      {post + "x: 1\nno colon\n X : a:b \r\n\r\n", "POST|/|a:b|"},
      {post + "CONTENT-LENGTH: +3\r\n\r\n\xff\r\nrest", "POST|/|-|\xff\r\n"},
      {post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nabc", "POST|/|-|ab"},
      {post + "Content-Length: -1\r\n\r\nabc", "POST|/|-|"},
      {post + "Content-Length: 1x\r\n\r\nabc", "POST|/|-|"},
      {post + "Content-Length: 4\r\n\r\nabc", "error"},
      {post + "x: \xff\r\n\r\n", "error"},
      {post + "x:" + longest + "\n\n", "POST|/|" + longest + "|"},
      {post + "x:" + longest + "v\n\n", "bad"},
      {"GET /" + longest, "bad"},
      {post + text::repeat("x: 1\n", kMaxHeaders) + "\n", "POST|/|1|"},
      {post + text::repeat("no colon\n", kMaxHeaders + 1) + "\n", "bad"},
      {post + "Content-Length: 1048576\n\n" + largest, "POST|/|-|" + largest},
      {post + "Content-Length: 1048577\n\n", "bad"},
      {post + "Content-Length: 18446744073709551615\n\n", "bad"},
  };
  for (const auto& [bytes, expected] : cases) {
    // Pieces of 3 bytes split line breaks and names across reads; large ones bring the head and
    // part of the body in together.
    for (const size_t piece : {size_t{3}, kMaxLineBytes}) {
      // Comparing inside EXPECT_TRUE keeps bodies of a megabyte out of the failure message.
      EXPECT_TRUE(outcome(bytes, piece) == expected) << bytes.substr(0, 80);
    }
  }
}

TEST(RequestReader, StopsReadingALineThatNeverEnds) {
  StreamReader endless([](std::span<char> buffer) {
    std::fill(buffer.begin(), buffer.end(), 'a');
    return buffer.size();
  });
  // The read succeeds but holds no request. Without a limit on the line this test would not
  // return.
  EXPECT_FALSE(must(read_request(endless)));
}

FileDescriptor connect_to(uint16_t port) {
  FileDescriptor peer(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(peer.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return peer;
}

TEST(HttpServer, APeerThatTricklesOrDoesNotReadRunsOutOfTime) {
  Listener listener = must(Listener::bind(kLoopback, 0));
  // The kernel completes the connection from the listener's queue, so one thread can connect first
  // and accept afterwards.
  const FileDescriptor peer = connect_to(listener.port());
  Connection connection = must(listener.accept(60s, 50ms)).value();

  std::atomic<bool> done = false;
  // A byte comes about every 5ms, well within the 50ms, so a limit that started again with each
  // read would not run out here.
  std::thread trickle([&] {
    while (!done && send(peer.get(), "a", 1, 0) == 1) std::this_thread::sleep_for(5ms);
  });
  const std::string timed_out = system_error(ETIMEDOUT).message;
  EXPECT_EQ(test::error_of(connection.read_line()), timed_out);
  done = true;
  trickle.join();

  // The peer stays open but reads nothing. This is far more than the socket buffers hold, so the
  // write stalls until the time is up.
  EXPECT_EQ(test::error_of(connection.write_all(std::string(64 * kMaxBodyBytes, 'a'))), timed_out);
}

TEST(HttpServer, GoesOnAfterEveryKindOfFailure) {
  Listener listener = must(Listener::bind(kLoopback, 0));
  // The server thread fills this without a lock; the test reads it only after `join`.
  std::vector<std::string> errors;
  const auto record = [&](const Error& error) { errors.push_back(error.message); };
  const auto handle = [](const Request& request) -> Result<Response> {
    if (request.path == "/fail") return fail("the handler failed");
    return Response::json(Status::TooManyRequests, request.peer_address + request.body);
  };
  std::atomic<bool> stop = false;
  std::thread server([&] { serve(listener, stop, {handle, record, record}); });
  const auto ask = [&](const std::string& bytes) { return test::exchange(listener.port(), bytes); };

  EXPECT_EQ(ask("GET /fail\n\n"), "");
  // `exchange` closes its sending side after 5 of the 100 announced bytes, so the server sees the
  // input end early.
  EXPECT_EQ(ask("POST /\nContent-Length: 100\n\nshort"), "");
  EXPECT_THAT(ask("GET /" + std::string(5 * kMaxLineBytes, 'a')), EndsWith("\r\n\r\nBad Request"));
  // The length of 13 is 9 bytes of address, 2 for "é" in UTF-8 and 2 quotation marks.
  EXPECT_EQ(ask("POST /\nContent-Length: 2\n\né"),
            "HTTP/1.1 429 Too Many Requests\r\nContent-Type: application/json\r\n"
            "Content-Length: 13\r\nConnection: close\r\n\r\n\"127.0.0.1é\"");
  stop = true;
  server.join();
  // Only two errors are recorded: the overlong request line got an answer and is not reported as a
  // failure.
  EXPECT_THAT(errors, ElementsAre("the handler failed", EndsWith("announced length")));
}

}  // namespace
}  // namespace kinfolio::net
