/*
 * Reads and reshapes UTF-8 text by stepping through it one character at a time. The functions that
 * count, cut, trim or split on white space rest on decode_first or decode_last, which report a
 * size of at least 1 even for broken bytes, so a loop that drops that many bytes comes to an end.
 * Pure ASCII takes short cuts in several places, because there a byte and a character are the
 * same. No state is kept between calls.
 */
#include "base/text.h"

#include <unicase.h>
#include <unictype.h>
#include <unistr.h>
#include <uniwidth.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace kinfolio::text {
namespace {

constexpr char32_t kFirstNonAscii = 0x80;

// The library works on uint8_t, so the pointer is cast. The bytes need not end with a zero, which
// is why the library calls also pass a length or a bound.
const uint8_t* bytes_of(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// Independent of the locale. The bytes of a multi-byte character lie outside A to Z and pass
// through unchanged.
char ascii_lower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// Needs a text that is not empty, which trim_end checks first. When the bytes before the end form
// no valid character, only the last byte is consumed, so a broken sequence is worked through byte
// by byte.
Decoded decode_last(std::string_view text) {
  ucs4_t character = 0;
  const uint8_t* end = bytes_of(text) + text.size();
  const uint8_t* start = u8_prev(&character, end, bytes_of(text));
  if (start == nullptr) return {kReplacement, 1};
  return {character, static_cast<size_t>(end - start)};
}

/// The length in bytes of the run of white space, or of other characters, that opens `text`.
size_t leading_run(std::string_view text, bool of_white_space) {
  size_t size = 0;
  // The check also keeps decode_first from being called on an empty rest.
  while (size < text.size()) {
    const Decoded next = decode_first(text.substr(size));
    if (is_white_space(next.character) != of_white_space) break;
    size += next.size;
  }
  return size;
}

std::string_view trim_start(std::string_view text) {
  return text.substr(leading_run(text, /*of_white_space=*/true));
}

// Tests single bytes, which suits predicates that accept ASCII only: the bytes of a multi-byte
// character are all 0x80 or above, so they are dropped.
template <class Predicate>
std::string keep_if(std::string_view text, Predicate predicate) {
  std::string kept;
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept), predicate);
  return kept;
}

}  // namespace

Decoded decode_first(std::string_view text) {
  // Reads byte 0 straight away, hence the rule that the text is not empty.
  ucs4_t character = bytes_of(text)[0];
  if (character < kFirstNonAscii) return {character, 1};
  const int size = u8_mbtoucr(&character, bytes_of(text), text.size());
  // A negative size means that the bytes are invalid or cut off by the end of the text. Consuming
  // one byte lets the next call start at the following one, so E2 82 on its own yields two
  // replacements.
  if (size <= 0) return {kReplacement, 1};
  return {character, static_cast<size_t>(size)};
}

std::string encode(char32_t character) {
  std::array<uint8_t, 4> bytes{};
  const int size = u8_uctomb(bytes.data(), character, bytes.size());
  // Surrogates and values above 0x10FFFF have no UTF-8 form and become the replacement character.
  if (size <= 0) return "\uFFFD";
  return {bytes.begin(), bytes.begin() + size};
}

bool is_valid_utf8(std::string_view text) {
  return is_ascii(text) || u8_check(bytes_of(text), text.size()) == nullptr;
}

std::string to_valid_utf8(std::string_view text) {
  // A valid text is copied whole. Otherwise each character is decoded and encoded again, which
  // gives valid ones back as the same bytes.
  if (is_valid_utf8(text)) return std::string(text);
  std::string valid;
  while (!text.empty()) {
    const Decoded next = decode_first(text);
    valid += encode(next.character);
    text.remove_prefix(next.size);
  }
  return valid;
}

bool is_ascii(std::string_view text) {
  // No early exit, so that the loop is vectorised.
  uint8_t bits = 0;
  for (const char byte : text) bits |= static_cast<uint8_t>(byte);
  // OR gathers the bits of all bytes, so the top bit is set if any byte has it. The empty text
  // gives 0 and counts as ASCII.
  return bits < kFirstNonAscii;
}

std::string to_lower(std::string_view text) {
  if (is_ascii(text)) return to_ascii_lower(text);
  size_t size = 0;
  // The library allocates the result with malloc, so std::free has to release it. Its length comes
  // back in `size`.
  const std::unique_ptr<uint8_t, decltype(&std::free)> lowered(
      u8_tolower(bytes_of(text), text.size(), nullptr, nullptr, nullptr, &size), &std::free);
  // There is no result for invalid UTF-8, for example; then only A to Z change.
  if (!lowered) return to_ascii_lower(text);
  return {reinterpret_cast<const char*>(lowered.get()), size};
}

std::string to_ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& byte : lowered) byte = ascii_lower(byte);
  return lowered;
}

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
  // With both ends given, std::equal compares the lengths too, so a text does not equal a longer
  // one that starts with it.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

bool is_white_space(char32_t character) {
  if (character < kFirstNonAscii) {
    return character == ' ' || (character >= '\t' && character <= '\r');
  }
  return uc_is_property_white_space(character);
}

bool is_control(char32_t character) {
  const auto within = [&](char32_t first, char32_t last) {
    return character >= first && character <= last;
  };
  // The first two tests cover the control characters, tab and line feed included; the last two
  // cover the bidirectional embeddings, overrides and isolates.
  return character < ' ' || within(0x7F, 0x9F) || within(0x202A, 0x202E) || within(0x2066, 0x2069);
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

std::string_view trim_end(std::string_view text) {
  while (!text.empty()) {
    const Decoded last = decode_last(text);
    if (!is_white_space(last.character)) break;
    text.remove_suffix(last.size);
  }
  return text;
}

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  // White space is dropped before the first word and after each one, so blanks at the end leave
  // nothing and add no empty word. Inside the loop the text starts with another character, so
  // `size` is above zero and the loop advances.
  for (text = trim_start(text); !text.empty(); text = trim_start(text)) {
    const size_t size = leading_run(text, /*of_white_space=*/false);
    words.emplace_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  return words;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  while (true) {
    const size_t end = text.find(separator);
    // substr stops at the end of the text when given npos, so the last piece is whatever remains.
    // "a,,b" gives "a", "" and "b"; the empty text gives one empty piece.
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    lines.push_back(first_line(text));
    const size_t end = text.find('\n');
    // Steps over the line break that first_line left out: "a\r\n\nb" gives "a", "" and "b".
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

std::string_view first_line(std::string_view text) {
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return text;
  const std::string_view line = text.substr(0, end);
  return line.ends_with('\r') ? line.substr(0, end - 1) : line;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += separator;
    joined += pieces[i];
  }
  return joined;
}

size_t char_count(std::string_view text) {
  if (is_ascii(text)) return text.size();
  size_t count = 0;
  for (; !text.empty(); ++count) text.remove_prefix(decode_first(text).size);
  return count;
}

std::string_view first_chars(std::string_view text, size_t count) {
  // What skip_chars leaves is measured in bytes, so the cut falls between characters. A count
  // beyond the end leaves nothing, and the whole text is returned.
  return text.substr(0, text.size() - skip_chars(text, count).size());
}

std::string_view last_chars(std::string_view text, size_t count) {
  const size_t total = char_count(text);
  // The minimum keeps the unsigned subtraction from wrapping when there are fewer than `count`
  // characters.
  return skip_chars(text, total - std::min(total, count));
}

std::string_view skip_chars(std::string_view text, size_t count) {
  for (; count > 0 && !text.empty(); --count) text.remove_prefix(decode_first(text).size);
  return text;
}

std::string ellipsize(std::string_view text, size_t limit, std::string_view mark) {
  // A text never has more characters than bytes, so a small byte size settles the matter without
  // decoding.
  if (text.size() <= limit || char_count(text) <= limit) return std::string(text);
  // Cutting the mark first keeps the subtraction below from wrapping. For "abcdef" with limit 4
  // and mark "...", one character is kept and the result is "a...".
  mark = first_chars(mark, limit);
  return std::string(first_chars(text, limit - char_count(mark))).append(mark);
}

std::string pad_right(std::string_view text, size_t width) {
  // A text that is already wide enough gets no blanks and is not cut.
  return std::string(text).append(width - std::min(width, char_count(text)), ' ');
}

size_t display_width(char32_t character) {
  // uc_width gives -1 for control characters, which must become 0 before the cast to an unsigned
  // type.
  return static_cast<size_t>(std::max(0, uc_width(character, "UTF-8")));
}

std::string repeat(std::string_view text, size_t times) {
  std::string repeated;
  repeated.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
    replaced.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return replaced.append(text);
}

std::optional<char> ascii_digit(char32_t character) {
  // U+0663, the Arabic-Indic three, has the value 3 and gives '3'. A negative value marks a
  // character that is no decimal digit.
  const int value = uc_decimal_value(character);
  if (value < 0) return std::nullopt;
  return static_cast<char>('0' + value);
}

std::string keep_digits(std::string_view text) { return keep_if(text, is_digit); }

std::string keep_digits_and_plus(std::string_view text) {
  return keep_if(text, [](char byte) { return is_digit(byte) || byte == '+'; });
}

std::optional<std::string> non_empty(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace kinfolio::text
