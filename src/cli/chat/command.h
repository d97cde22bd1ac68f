#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kinfolio::cli::chat {

/// One line of the chat, whether the user typed it or the model suggested it.
struct ChatCommand {
  enum class Kind {
    Help,
    Search,
    Browse,
    List,
    Add,
    Import,
    Sync,
    Messages,
    Recent,
    Bridge,
    Setup,
    Learn,
    Teach,
    Clear,
    Quit,
    Text,
    Empty
  };

  Kind kind = Kind::Empty;
  /// The argument of `Search`, `Messages` and `Teach`; the whole line for `Text`.
  std::string text;
  /// For `Recent`.
  uint32_t days = 0;

  /// Whatever is not understood is `Text`.
  static ChatCommand parse(std::string_view line);

  bool operator==(const ChatCommand&) const = default;
};

}  // namespace kinfolio::cli::chat
