#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// UTF-8 text. A "character" is a Unicode scalar value; a byte that is not UTF-8 counts as one.
/// Results of type `std::string_view` point into the argument.
namespace kinfolio::text {

inline constexpr char32_t kReplacement = U'\uFFFD';

struct Decoded {
  char32_t character;  ///< `kReplacement` for a byte that is not UTF-8
  size_t size;         ///< in bytes, at least 1
};

/// The first character of a text that is not empty.
Decoded decode_first(std::string_view text);
std::string encode(char32_t character);
bool is_valid_utf8(std::string_view text);
/// Replaces every byte that is not UTF-8 with `kReplacement`.
std::string to_valid_utf8(std::string_view text);

bool is_ascii(std::string_view text);
/// Full Unicode lower-casing, which may change the number of characters.
std::string to_lower(std::string_view text);
/// Changes A to Z only, so that positions in the result are positions in `text`.
std::string to_ascii_lower(std::string_view text);
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

bool is_white_space(char32_t character);
/// The characters that a terminal acts on, and those that reorder the text around them.
bool is_control(char32_t character);
std::string_view trim(std::string_view text);
std::string_view trim_end(std::string_view text);
inline bool is_blank(std::string_view text) { return trim(text).empty(); }

/// The pieces between runs of white space; none is empty.
std::vector<std::string> split_words(std::string_view text);
/// The pieces between separators, empty ones included.
std::vector<std::string_view> split(std::string_view text, char separator);
/// Lines end at "\n" or "\r\n". A final line break adds no empty line.
std::vector<std::string_view> split_lines(std::string_view text);
std::string_view first_line(std::string_view text);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);

size_t char_count(std::string_view text);
std::string_view first_chars(std::string_view text, size_t count);
std::string_view last_chars(std::string_view text, size_t count);
std::string_view skip_chars(std::string_view text, size_t count);
/// `text` when it has at most `limit` characters, else its start and `mark`, `limit` in all.
std::string ellipsize(std::string_view text, size_t limit, std::string_view mark);
/// Appends blanks up to `width` characters.
std::string pad_right(std::string_view text, size_t width);
/// How many terminal cells a character covers: 0, 1 or 2.
size_t display_width(char32_t character);

std::string repeat(std::string_view text, size_t times);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

inline bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }
/// '0' to '9' for a decimal digit of any script.
std::optional<char> ascii_digit(char32_t character);
std::string keep_digits(std::string_view text);
std::string keep_digits_and_plus(std::string_view text);

/// Absent for the empty text.
std::optional<std::string> non_empty(std::string_view text);
/// The "s" of a plural, for any count but 1.
inline std::string_view plural(size_t count) { return count == 1 ? "" : "s"; }

/// A whole text of decimal digits after an optional sign, when it fits `Integer`.
template <std::integral Integer>
std::optional<Integer> parse_integer(std::string_view text) {
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Integer value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace kinfolio::text
