#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kinfolio::test {

struct TerminalSize {
  int columns = 100;
  int rows = 30;
};

/// A process on a pseudo-terminal, seen through a terminal emulator. A wait that lasts too long
/// ends the test and shows the screen. The process is killed with the object if it still runs.
class Terminal {
 public:
  using Size = TerminalSize;

  /// Runs a command line; without a terminal of the test's own leaking into it.
  Terminal(const std::vector<std::string>& command, Size size);
  /// Runs `body` in a copy of this process; what it returns is the exit status.
  explicit Terminal(const std::function<int()>& body, Size size = {});
  Terminal(Terminal&&) noexcept;
  ~Terminal();

  /// Sends the bytes as they are; "\r" is Enter.
  Terminal& type(std::string_view bytes);
  /// Presses one key once the process waits for keys: a character, "enter", "esc", "backspace",
  /// "delete", "tab", "up", "down", "left", "right", "home", "end", "pageup", "pagedown" or
  /// "ctrl+c" and the like. After "esc", await what it brings about before the next key.
  Terminal& press(std::string_view key);
  /// Moves the marker of a list prompt down to the option that begins with `label`, and takes it.
  Terminal& choose(std::string_view label);
  Terminal& resize(Size size);

  /// Waits until the text is on the screen, where lines have no trailing blanks.
  Terminal& await(std::string_view text);
  Terminal& await_gone(std::string_view text);
  /// Waits until the text has been written, though it may have been wiped since.
  Terminal& await_output(std::string_view bytes);
  /// Waits for the process to end. Gives its status, or 128 and the number of the signal.
  int await_exit();

  /// The screen as of the last wait.
  std::string text() const;
  /// Every byte written so far.
  const std::string& output() const;
  bool is_raw() const;
  void signal(int number) const;
  /// Closes the terminal under the process.
  void hang_up();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kinfolio::test
