/*
 * Turns the bytes a terminal sends into one key per call. The first byte decides the path: without
 * Esc it is a character, Esc with `[` or `O` opens a sequence, and Esc before another printable
 * character means Alt. Nothing is remembered between calls, so the caller keeps the bytes, removes
 * as many as `size` says and calls again. A size of 0 asks it to keep them all and read more.
 */
#include "platform/key.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace kinfolio::platform {
namespace {

constexpr char kEscape = '\x1b';

/// A key's escape sequence ends in a letter, or in a number and a tilde.
struct Sequence {
  std::string_view ending;
  KeyCode code;
};

// Letters and numbers can share one table, because a number is looked up only when the sequence
// ended in a tilde.
constexpr auto kSequences = std::to_array<Sequence>({
    {"A", KeyCode::Up},       {"B", KeyCode::Down},     {"C", KeyCode::Right},
    {"D", KeyCode::Left},     {"H", KeyCode::Home},     {"F", KeyCode::End},
    {"Z", KeyCode::BackTab},  {"P", KeyCode::Function}, {"Q", KeyCode::Function},
    {"R", KeyCode::Function}, {"S", KeyCode::Function}, {"1", KeyCode::Home},
    {"2", KeyCode::Insert},   {"3", KeyCode::Delete},   {"4", KeyCode::End},
    {"5", KeyCode::PageUp},   {"6", KeyCode::PageDown}, {"7", KeyCode::Home},
    {"8", KeyCode::End},
});

std::optional<KeyCode> code_of_ending(std::string_view ending) {
  for (const Sequence& sequence : kSequences) {
    if (sequence.ending == ending) return sequence.code;
  }
  constexpr int kFirstFunctionKey = 11;
  constexpr int kLastFunctionKey = 34;
  // Text that is no number becomes 0, which lies outside the range and so yields no key.
  const int number = text::parse_integer<int>(ending).value_or(0);
  if (number >= kFirstFunctionKey && number <= kLastFunctionKey) return KeyCode::Function;
  return std::nullopt;
}

/// The key of a whole sequence, given without its two introducing bytes: "A", "3~" or "1;5A".
std::optional<Key> key_of_sequence(std::string_view body) {
  // The body must hold at least its final byte. "1;5A" splits into "1" and "5" and ends in "A": 5
  // - 1 = 4, so it is Control with Up.
  const std::vector<std::string_view> numbers = text::split(body.substr(0, body.size() - 1), ';');
  const std::optional<KeyCode> code =
      code_of_ending(body.ends_with('~') ? numbers.front() : body.substr(body.size() - 1));
  if (!code) return std::nullopt;
  // The second number is 1, plus 1 for Shift, 2 for Alt and 4 for Control.
  const unsigned modifiers =
      numbers.size() > 1 ? text::parse_integer<unsigned>(numbers[1]).value_or(1) - 1 : 0;
  // Shift is dropped, as `Key` has no field for it: "1;2A" is a plain Up.
  return Key{.code = *code, .control = (modifiers & 4U) != 0, .alt = (modifiers & 2U) != 0};
}

DecodedKey decode_sequence(std::string_view bytes, MoreInput more) {
  const auto is_parameter = [](char byte) { return byte >= ' ' && byte < '@'; };
  // The index of the first byte after the parameters. For Esc [ 1 ; 5 A it is 5, the body is the
  // four bytes from index 2, and six bytes are used.
  const auto size = static_cast<size_t>(
      std::find_if_not(bytes.begin() + 2, bytes.end(), is_parameter) - bytes.begin());
  if (size == bytes.size()) return {.size = more == MoreInput::Possible ? 0 : size};
  // A sequence that breaks off must not swallow the key that follows it.
  if (bytes[size] < '@' || bytes[size] > '~') return {.size = size};
  return {key_of_sequence(bytes.substr(2, size - 1)), size + 1};
}

Key key_of_character(char32_t character) {
  switch (character) {
    case '\r':
    case '\n': return {.code = KeyCode::Enter};
    case '\t': return {.code = KeyCode::Tab};
    case '\b':
    case '\x7f': return {.code = KeyCode::Backspace};
    case '\0': return {.code = KeyCode::Null};
    default: break;
  }
  if (character >= ' ') return {.code = KeyCode::Character, .character = character};
  // Codes 1 to 26 are the letters, so 4 becomes 'd'. Those from 0x1c to 0x1f become the signs from
  // '\' to '_'. Esc itself does not get here, since `decode_key` takes it first.
  const char32_t letter = character < U'\x1b' ? character - 1 + 'a' : character + '@';
  return {.code = KeyCode::Character, .character = letter, .control = true};
}

/// Whether the bytes are the first part of a character, which the next read completes.
bool is_cut_character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  // The lead byte tells the length: E2 82 is cut, because E2 announces three bytes. A sequence of
  // full length that still fails to decode is damaged, and waiting would not help.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  const auto is_continuation = [](char byte) { return (byte & 0xC0) == 0x80; };
  return lead >= 0xC2 && lead <= 0xF4 && bytes.size() < length &&
         std::all_of(bytes.begin() + 1, bytes.end(), is_continuation);
}

DecodedKey decode_character(std::string_view bytes, MoreInput more) {
  const text::Decoded first = text::decode_first(bytes);
  // A replacement character of one byte stands for a byte that could not be decoded; a longer one
  // was really in the input.
  if (first.character != text::kReplacement || first.size > 1) {
    return {key_of_character(first.character), first.size};
  }
  const bool may_be_cut = more == MoreInput::Possible && is_cut_character(bytes);
  // Dropping a single byte lets the next call start afresh at the one after it.
  return {.size = may_be_cut ? 0U : 1U};
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, MoreInput more) {
  if (bytes.empty()) return {};
  if (bytes[0] != kEscape) return decode_character(bytes, more);
  if (bytes.size() == 1 && more == MoreInput::Possible) return {};
  // Esc before a control byte, or before another Esc, is a key by itself. Only one byte is used,
  // so the next one is still decoded.
  if (bytes.size() == 1 || static_cast<unsigned char>(bytes[1]) < ' ') {
    return {Key{.code = KeyCode::Esc}, 1};
  }
  if (bytes[1] == '[' || bytes[1] == 'O') return decode_sequence(bytes, more);

  DecodedKey with_alt = decode_character(bytes.substr(1), more);
  // A size of 0 must stay 0, so that Esc remains in the buffer with the cut character. Esc and x
  // give Alt+x with a size of 2.
  if (with_alt.size > 0) ++with_alt.size;
  if (with_alt.key) with_alt.key->alt = true;
  return with_alt;
}

}  // namespace kinfolio::platform
