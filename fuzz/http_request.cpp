/*
 * Feeds the input to the request reader as a stream of small pieces, and checks that an accepted
 * request has a method and a path and keeps to the size limits.
 */
#include <algorithm>

#include "fuzzer.h"
#include "net/http_server.h"

namespace kinfolio {

void fuzz(std::string_view bytes) {
  // The stream arrives in pieces, whose size the input chooses too.
  const size_t piece = bytes.size() % 97 + 1;
  // Each call hands over at most `piece` bytes, 7 for an input of 200, and drops them from the
  // view. Once that is empty, the call returns 0.
  net::StreamReader reader([&](std::span<char> buffer) -> Result<size_t> {
    const size_t size = bytes.copy(buffer.data(), std::min(piece, buffer.size()));
    bytes.remove_prefix(size);
    return size;
  });
  // A failure and a missing request both end the run here.
  const std::optional<net::Request> request = net::read_request(reader).value_or(std::nullopt);
  if (!request) return;
  require(!request->method.empty() && !request->path.empty());
  require(request->headers.size() <= net::kMaxHeaders &&
          request->body.size() <= net::kMaxBodyBytes);
}

}  // namespace kinfolio
