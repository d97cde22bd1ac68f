#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "platform/key.h"

namespace kinfolio::platform {

struct TerminalSize {
  size_t columns;
  size_t rows;
};

/// 80 by 24 when the size cannot be read.
TerminalSize terminal_size();
bool input_is_terminal();
bool output_is_terminal();

/// Not buffered: each call is one write.
Result<void> write_output(std::string_view bytes);
Result<void> write_error_output(std::string_view bytes);

/// Keeps the terminal in raw mode while it lives, and restores it also when a signal ends the
/// process. Guards nest. "\n" still starts a new line, and no typed key is lost either way.
/// A screen holds one for as long as it runs: a key typed while the one before is handled would
/// otherwise be echoed, or taken for a signal.
class [[nodiscard]] RawModeGuard {
 public:
  static Result<RawModeGuard> create();
  RawModeGuard(RawModeGuard&& other) noexcept : is_held_(std::exchange(other.is_held_, false)) {}
  RawModeGuard& operator=(RawModeGuard&&) = delete;
  ~RawModeGuard();

 private:
  RawModeGuard() = default;
  bool is_held_ = true;
};

/// Waits for the next key or resize, in raw mode.
Result<Key> read_key();
/// The same, but absent when `timeout` passes first.
Result<std::optional<Key>> read_key_within(std::chrono::milliseconds timeout);

/// Whether keys have been typed or pasted that were not read yet.
bool has_pending_keys();

/// One line of standard input, which need not be a terminal; empty at the end of the input.
Result<std::string> read_line();

}  // namespace kinfolio::platform
