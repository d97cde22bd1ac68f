#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"

namespace kinfolio::net {

/// With the line feed.
inline constexpr size_t kMaxLineBytes = 8192;

/// Reads lines and blocks from a stream that nobody vouches for.
class StreamReader {
 public:
  /// Fills the start of a buffer and tells how many bytes that was; 0 at the end of the stream.
  using Source = std::function<Result<size_t>(std::span<char>)>;

  explicit StreamReader(Source source) : source_(std::move(source)) {}

  /// With its line feed; empty at the end of the stream, and absent when it is too long. A line
  /// that is not UTF-8 is an error.
  Result<std::optional<std::string>> read_line();
  /// A stream that ends before `count` bytes is an error.
  Result<std::string> read_exactly(size_t count);

 private:
  /// False at the end of the stream.
  Result<bool> read_more();
  std::string take(size_t count);

  Source source_;
  std::string unread_;
};

}  // namespace kinfolio::net
