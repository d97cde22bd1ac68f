/*
 * Converts between name-value pairs and the text of a web form. Encoding escapes each name and
 * value before joining them, so that "&" or "=" inside a value is not taken for a separator;
 * decoding therefore splits first and unescapes afterwards. Order and repeated names are kept.
 */
#include <charconv>
#include <cstdint>

#include "base/text.h"
#include "net/http_client.h"

namespace kinfolio::net {
namespace {

bool needs_no_escape(char byte) {
  const bool is_letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
  return is_letter || text::is_digit(byte) || text::contains("*-._", {&byte, 1});
}

/// The byte that `text` begins with in the form "%41".
std::optional<char> escaped_byte(std::string_view text) {
  if (text.size() < 3 || text[0] != '%') return std::nullopt;
  uint8_t byte = 0;
  const char* end = text.data() + 3;
  // Both digits must be consumed: "%4G" stops after the 4 and is no escape, so its "%" stays as it
  // is.
  if (std::from_chars(text.data() + 1, end, byte, 16).ptr != end) return std::nullopt;
  return static_cast<char>(byte);
}

std::string decode_form_value(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    const std::optional<char> escaped = escaped_byte(text);
    decoded += escaped.value_or(text[0] == '+' ? ' ' : text[0]);
    text.remove_prefix(escaped ? 3 : 1);
  }
  // Checked only once all bytes are joined, because one character may span several escapes, as in
  // "%C3%A9".
  return text::to_valid_utf8(decoded);
}

}  // namespace

std::string encode_form_value(std::string_view text) {
  std::string encoded;
  for (const char byte : text) {
    if (needs_no_escape(byte)) {
      encoded += byte;
    } else {
      encoded += byte == ' ' ? "+" : fmt::format("%{:02X}", static_cast<uint8_t>(byte));
    }
  }
  return encoded;
}

std::string encode_form(const Fields& fields) {
  std::vector<std::string> pairs;
  for (const auto& [name, value] : fields) {
    pairs.push_back(encode_form_value(name) + "=" + encode_form_value(value));
  }
  return text::join(pairs, "&");
}

Fields decode_form(std::string_view text) {
  Fields fields;
  for (const std::string_view pair : text::split(text, '&')) {
    if (pair.empty()) continue;
    // Only the first "=" separates: "a=b=c" gives "a" and "b=c". Without one, the whole pair is
    // the name and the value is empty.
    const size_t equals = pair.find('=');
    const std::string_view value = equals == std::string_view::npos ? "" : pair.substr(equals + 1);
    fields.emplace_back(decode_form_value(pair.substr(0, equals)), decode_form_value(value));
  }
  return fields;
}

}  // namespace kinfolio::net
