#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kinfolio::platform {

enum class KeyCode {
  Character,
  Enter,
  Esc,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Tab,
  BackTab,
  Delete,
  Insert,
  Function,
  Null,
  /// No key at all: the terminal changed its size.
  Resize
};

/// One event at the terminal. Ctrl+D is the character 'd' with `control` set.
struct Key {
  KeyCode code = KeyCode::Null;
  char32_t character = 0;
  bool control = false;
  bool alt = false;

  /// Whether this is one of the given codes or characters, with or without modifiers:
  /// `key.is(KeyCode::Down, 'j')`.
  template <class... Choices>
  bool is(Choices... choices) const {
    return (matches(choices) || ...);
  }
  bool is_control(char letter) const { return control && matches(letter); }
  bool has_modifier() const { return control || alt; }

  bool operator==(const Key&) const = default;

 private:
  bool matches(KeyCode other) const { return code == other; }
  bool matches(char other) const {
    return code == KeyCode::Character && character == static_cast<char32_t>(other);
  }
};

struct DecodedKey {
  /// Absent for bytes that mean nothing to us.
  std::optional<Key> key;
  /// How many bytes were used; 0 when they are only the start of a key.
  size_t size = 0;
};

/// Whether the rest of an escape sequence or a character can still arrive.
enum class MoreInput { Possible, None };

/// The first key in bytes read from a terminal. With `MoreInput::None` some bytes are always used.
DecodedKey decode_key(std::string_view bytes, MoreInput more);

}  // namespace kinfolio::platform
