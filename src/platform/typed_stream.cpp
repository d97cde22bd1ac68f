#include "platform/typed_stream.h"

#include <cstdint>

#include "base/text.h"

namespace kinfolio::platform {
namespace {

constexpr std::string_view kHeader = "\x04\x0Bstreamtyped\x81\xE8\x03";
// The chain of classes ends with this name for a mutable string too.
constexpr std::string_view kStringClass = "\x08NSString";
constexpr std::string_view kTextMark = "\x84\x01+";
constexpr char kEndOfObject = '\x86';

constexpr uint8_t kLongestShortLength = 0x7F;
constexpr uint8_t kTwoByteLength = 0x81;
constexpr uint8_t kFourByteLength = 0x82;

bool skip_past(std::string_view& rest, std::string_view mark) {
  const size_t at = rest.find(mark);
  if (at == std::string_view::npos) return false;
  rest.remove_prefix(at + mark.size());
  return true;
}

std::optional<size_t> take_little_endian(std::string_view& rest, size_t size) {
  if (rest.size() < size) return std::nullopt;
  size_t number = 0;
  for (size_t i = size; i > 0; --i) number = number << 8U | static_cast<uint8_t>(rest[i - 1]);
  rest.remove_prefix(size);
  return number;
}

std::optional<size_t> take_length(std::string_view& rest) {
  const std::optional<size_t> first = take_little_endian(rest, 1);
  if (first == kTwoByteLength) return take_little_endian(rest, 2);
  if (first == kFourByteLength) return take_little_endian(rest, 4);
  if (first > kLongestShortLength) return std::nullopt;
  return first;
}

}  // namespace

std::optional<std::string_view> decode_attributed_string(std::string_view archive) {
  if (!archive.starts_with(kHeader)) return std::nullopt;
  std::string_view rest = archive.substr(kHeader.size());
  // The versions and back-references between the names vary, so they are not interpreted.
  if (!skip_past(rest, kStringClass) || !skip_past(rest, kTextMark)) return std::nullopt;

  const std::optional<size_t> length = take_length(rest);
  if (!length || *length >= rest.size() || rest[*length] != kEndOfObject) return std::nullopt;
  const std::string_view content = rest.substr(0, *length);
  if (!text::is_valid_utf8(content)) return std::nullopt;
  return content;
}

}  // namespace kinfolio::platform
