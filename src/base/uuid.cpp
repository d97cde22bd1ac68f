/*
 * Makes random identifiers and converts them to and from text. Reading and writing take the same
 * walk over the 16 bytes, two digits for each, and share the rule for where hyphens stand. Parsing
 * strips braces or the URN prefix first, after which the length alone decides whether hyphens are
 * required.
 */
#include "base/uuid.h"

#include "base/crypto.h"

namespace kinfolio {
namespace {

constexpr size_t kPlainSize = 32;
constexpr size_t kHyphenatedSize = 36;
constexpr std::string_view kUrnPrefix = "urn:uuid:";

bool hyphen_stands_before(size_t byte) { return byte == 4 || byte == 6 || byte == 8 || byte == 10; }

/// Negative for a character that is no hexadecimal digit.
int digit_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

std::string_view without_wrapping(std::string_view text) {
  if (text.size() == kHyphenatedSize + 2 && text.starts_with('{') && text.ends_with('}')) {
    return text.substr(1, kHyphenatedSize);
  }
  if (text.size() == kUrnPrefix.size() + kHyphenatedSize && text.starts_with(kUrnPrefix)) {
    return text.substr(kUrnPrefix.size());
  }
  return text;
}

}  // namespace

Uuid Uuid::random() {
  Uuid id;
  crypto::fill_random(id.bytes);
  // Keeps the low four bits random and fixes the high ones: 0xB7 becomes 0x47, so the third group
  // of the text starts with 4.
  id.bytes[6] = (id.bytes[6] & 0x0F) | 0x40;  // the version
  id.bytes[8] = (id.bytes[8] & 0x3F) | 0x80;  // the variant
  return id;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  text = without_wrapping(text);
  const bool hyphenated = text.size() == kHyphenatedSize;
  if (!hyphenated && text.size() != kPlainSize) return std::nullopt;
  Uuid id;
  size_t at = 0;
  for (size_t i = 0; i < id.bytes.size(); ++i) {
    // 32 digits and four hyphens make 36 characters, so `at` stays inside the text in both forms.
    if (hyphenated && hyphen_stands_before(i) && text[at++] != '-') return std::nullopt;
    const int high = digit_value(text[at++]);
    const int low = digit_value(text[at++]);
    if (high < 0 || low < 0) return std::nullopt;
    // The digits "a7" give 10 * 16 + 7 = 167.
    id.bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return id;
}

std::string Uuid::to_string() const {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(kHyphenatedSize, '-');
  size_t at = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The text was filled with hyphens, so stepping over a position leaves one there.
    if (hyphen_stands_before(i)) ++at;
    text[at++] = kDigits[bytes[i] >> 4];
    text[at++] = kDigits[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace kinfolio
