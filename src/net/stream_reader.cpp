#include "net/stream_reader.h"

#include <array>

#include "base/text.h"

namespace kinfolio::net {

Result<std::optional<std::string>> StreamReader::read_line() {
  size_t line_feed = unread_.find('\n');
  while (line_feed == std::string::npos && unread_.size() <= kMaxLineBytes) {
    const size_t searched = unread_.size();
    if (!TRY(read_more())) break;
    line_feed = unread_.find('\n', searched);
  }
  const size_t size = line_feed == std::string::npos ? unread_.size() : line_feed + 1;
  if (size > kMaxLineBytes) return std::nullopt;

  std::string line = take(size);
  if (!text::is_valid_utf8(line)) return fail("A line of the request is not valid UTF-8");
  return line;
}

Result<std::string> StreamReader::read_exactly(size_t count) {
  while (unread_.size() < count) {
    if (!TRY(read_more())) return fail("The request ended before its announced length");
  }
  return take(count);
}

Result<bool> StreamReader::read_more() {
  std::array<char, kMaxLineBytes> buffer;
  const size_t count = TRY(source_(buffer));
  unread_.append(buffer.data(), count);
  return count > 0;
}

std::string StreamReader::take(size_t count) {
  std::string taken = unread_.substr(0, count);
  unread_.erase(0, count);
  return taken;
}

}  // namespace kinfolio::net
