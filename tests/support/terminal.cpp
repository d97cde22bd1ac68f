/*
 * Runs a process on a pseudo-terminal and feeds what it writes to libvterm, so that a test can
 * send keys and examine the resulting screen. No thread reads in the background: output is taken
 * in only during waits and on a resize. Each wait repeats its condition, pumping output between
 * tries, until it holds, the process ends or time runs out. The raw bytes are kept beside the
 * emulated screen, so both can be searched.
 */
#include "support/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/file_descriptor.h"
#include "base/text.h"
#include "support/child.h"

namespace kinfolio::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A limit, not a delay: a wait returns as soon as its condition holds.
constexpr auto kPatience = 30s;

std::string bytes_of_key(std::string_view key) {
  static const std::map<std::string_view, std::string> kNamed = {
      {"enter", "\r"},        {"esc", "\x1b"},    {"backspace", "\x7f"}, {"delete", "\x1b[3~"},
      {"tab", "\t"},          {"up", "\x1b[A"},   {"down", "\x1b[B"},    {"right", "\x1b[C"},
      {"left", "\x1b[D"},     {"home", "\x1b[H"}, {"end", "\x1b[F"},     {"pageup", "\x1b[5~"},
      {"pagedown", "\x1b[6~"}};
  if (kNamed.contains(key)) return kNamed.at(key);
  // Maps a lowercase letter to its control code: "ctrl+c" gives 'c' - 'a' + 1 = 3.
  if (key.starts_with("ctrl+")) return {static_cast<char>(key.back() - 'a' + 1)};
  if (text::char_count(key) != 1) throw std::invalid_argument("no such key: " + std::string(key));
  return std::string(key);
}

void set_size(int descriptor, TerminalSize size) {
  const winsize window{.ws_row = static_cast<unsigned short>(size.rows),
                       .ws_col = static_cast<unsigned short>(size.columns)};
  ioctl(descriptor, TIOCSWINSZ, &window);
}

/// The option under the marker of the list prompt on the screen.
std::optional<std::string> marked_option(const std::string& screen) {
  // The marker is searched for upwards from the help line, so "> " in earlier output does not win
  // over the current list's. For "\n> Yes\n[↑↓" the result is "Yes".
  const size_t help = screen.rfind("\n[↑↓");
  const size_t marker = screen.rfind("\n> ", help);
  if (help == std::string::npos || marker == std::string::npos) return std::nullopt;
  return std::string(text::first_line(std::string_view(screen).substr(marker + 3)));
}

}  // namespace

struct Terminal::State {
  FileDescriptor master;
  /// Held open, so that the terminal's mode and last output outlive the process.
  FileDescriptor slave;
  std::unique_ptr<VTerm, decltype(&vterm_free)> emulator{nullptr, vterm_free};
  Size size;
  pid_t child = -1;
  // Set once the process has been reaped; from then on its pid must not be used, as the system may
  // reuse it.
  std::optional<int> status;
  std::string output;
  // How many bytes of `output` the emulator has received; the rest wait for the end of a
  // character.
  size_t emulated = 0;

  ~State() {
    if (child < 0 || status) return;
    kill(child, SIGKILL);
    // Closed before the wait, so that the dying process cannot hang on output that nobody reads
    // any more.
    master.close();
    waitpid(child, nullptr, 0);
  }

  void start_emulator(Size new_size) {
    size = new_size;
    emulator.reset(vterm_new(size.rows, size.columns));
    vterm_set_utf8(emulator.get(), 1);
    vterm_screen_reset(vterm_obtain_screen(emulator.get()), 1);
  }

  /// Takes in what the process has written, waiting briefly when there is nothing.
  void pump() {
    int raw_status = 0;
    // The exit is looked for before reading, so the process's last output is in when `wait` tests
    // its condition a final time.
    if (!status && waitpid(child, &raw_status, WNOHANG) == child) status = exit_status(raw_status);
    if (read_output()) return;
    // A Mac's poll refuses terminals, and select does not. After a hang-up only the exit is left.
    fd_set readable;
    FD_ZERO(&readable);
    const int watched = master.get();
    if (watched >= 0) FD_SET(watched, &readable);
    timeval brief{.tv_sec = 0, .tv_usec = 2000};
    // With no descriptor to watch this is just a 2 ms pause, which keeps `wait` from spinning.
    select(watched + 1, &readable, nullptr, nullptr, &brief);
    read_output();
  }

  bool read_output() {
    const size_t before = output.size();
    std::array<char, 16384> chunk;
    for (ssize_t count = 0; (count = read(master.get(), chunk.data(), chunk.size())) > 0;) {
      output.append(chunk.data(), static_cast<size_t>(count));
    }
    // The emulator garbles a character that reaches it in two pieces.
    const std::string_view fresh = std::string_view(output).substr(emulated);
    // If only the first byte of "é" (C3 A9) has arrived, it is held back until the next read. A
    // final ASCII byte cannot be part of a split character, so it lets even invalid text through.
    // Empty input must pass the first test, since `substr` in the second would throw.
    if (text::is_valid_utf8(fresh) || text::is_ascii(fresh.substr(fresh.size() - 1))) {
      vterm_input_write(emulator.get(), fresh.data(), fresh.size());
      emulated = output.size();
    }
    return output.size() > before;
  }

  std::string text() const {
    std::string screen;
    // A libvterm cell holds up to 6 code points of at most 4 UTF-8 bytes each, hence 24 bytes a
    // column.
    std::string line(static_cast<size_t>(size.columns) * 24, '\0');
    for (int row = 0; row < size.rows; ++row) {
      const size_t length = vterm_screen_get_text(vterm_obtain_screen(emulator.get()), line.data(),
                                                  line.size(), {row, row + 1, 0, size.columns});
      screen.append(text::trim_end({line.data(), length})).append("\n");
    }
    return screen;
  }

  bool wait(const std::function<bool()>& is_done, Clock::duration patience) {
    const Clock::time_point deadline = Clock::now() + patience;
    read_output();
    while (!is_done()) {
      // Tested after the condition, so a condition met by the last output still counts.
      if (status || Clock::now() > deadline) return false;
      pump();
    }
    return true;
  }

  void expect(const std::function<bool()>& is_done, const std::string& what) {
    if (wait(is_done, kPatience)) return;
    throw std::runtime_error("waited in vain for " + what +
                             (status ? "; ended with " + std::to_string(*status) : "") +
                             "; the screen:\n" + std::string(text::trim_end(text())));
  }
};

Terminal::Terminal(const std::vector<std::string>& command, Size size)
    : Terminal([&] { return execute(command); }, size) {}

Terminal::Terminal(const std::function<int()>& body, Size size) : state_(new State) {
  state_->start_emulator(size);

  state_->master = FileDescriptor(posix_openpt(O_RDWR | O_NOCTTY));
  const int master = state_->master.get();
  if (grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("no terminal");
  state_->slave = FileDescriptor(open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC));
  fcntl(master, F_SETFD, FD_CLOEXEC);
  // Lets `read_output` stop when nothing is left, and lets `type` write only as much as fits.
  fcntl(master, F_SETFL, O_NONBLOCK);
  const int slave = state_->slave.get();
  set_size(slave, size);

  // Otherwise the child would inherit unwritten stdio text and could write it a second time.
  std::fflush(nullptr);
  state_->child = fork();
  if (state_->child != 0) return;
  // The child's own copy of the master would keep the terminal alive after `hang_up`.
  close(master);
  become_session({slave, slave, slave});
  // Only a session leader can take a controlling terminal, so this follows `become_session`.
  ioctl(STDIN_FILENO, TIOCSCTTY, 0);
  try {
    // Leaves without running the destructors and exit handlers copied from the test process.
    _exit(body());
  } catch (const std::exception& exception) {
    std::fputs(exception.what(), stderr);
    _exit(EXIT_FAILURE);
  }
}

// Defaulted here because `unique_ptr` needs the complete `State` to delete it.
Terminal::Terminal(Terminal&&) noexcept = default;
Terminal::~Terminal() = default;

Terminal& Terminal::type(std::string_view bytes) {
  // A write may take only part of the bytes; each try sends the remainder. Output is drained
  // between tries, so a process blocked on writing can get back to reading.
  state_->expect(
      [&] {
        const ssize_t count = write(state_->master.get(), bytes.data(), bytes.size());
        if (count > 0) bytes.remove_prefix(static_cast<size_t>(count));
        return bytes.empty();
      },
      "the input to be taken");
  return *this;
}

Terminal& Terminal::press(std::string_view key) {
  // Before raw mode, the terminal would hold the key back until a line is complete.
  state_->expect([&] { return is_raw(); }, "the process to read keys");
  const size_t before = output().size();
  type(bytes_of_key(key));
  if (key == "esc") {
    // A key that followed at once would read as Alt and that key.
    std::this_thread::sleep_for(50ms);
    // Uses `wait`, not `expect`, because an Escape that draws nothing is no failure.
    state_->wait([&] { return output().size() > before; }, 2s);
  }
  return *this;
}

// Reads the marked option, presses a key and awaits output before looking again; otherwise it
// could read the old marker twice. For the third option from the first: down, down, enter. It
// gives up after 100 keys.
Terminal& Terminal::choose(std::string_view label) {
  constexpr int kMostSteps = 100;
  for (int step = 0; step < kMostSteps; ++step) {
    state_->expect([&] { return marked_option(text()).has_value(); }, "a list");
    const bool found = marked_option(text())->starts_with(label);
    const size_t before = output().size();
    press(found ? "enter" : "down");
    state_->expect([&] { return output().size() > before; }, "the list to answer");
    if (found) return *this;
  }
  throw std::runtime_error("no option " + std::string(label) + " in:\n" + text());
}

Terminal& Terminal::resize(Size size) {
  // Hands pending output to the old emulator, so that it does not land on the new screen.
  state_->read_output();
  // A blank screen, so that what is awaited next was drawn at the new size.
  state_->start_emulator(size);
  // A changed size makes the kernel send SIGWINCH to the foreground processes; an unchanged one
  // does not.
  set_size(state_->master.get(), size);
  return *this;
}

Terminal& Terminal::await(std::string_view text) {
  state_->expect([&] { return text::contains(this->text(), text); }, '"' + std::string(text) + '"');
  return *this;
}

Terminal& Terminal::await_gone(std::string_view text) {
  // Holds at once if the text has not appeared yet, so await its appearance first.
  state_->expect([&] { return !text::contains(this->text(), text); },
                 '"' + std::string(text) + "\" to go");
  return *this;
}

Terminal& Terminal::await_output(std::string_view bytes) {
  // Searches everything since the start, so bytes from before this call match too.
  state_->expect([&] { return text::contains(output(), bytes); },
                 "the output \"" + std::string(bytes) + '"');
  return *this;
}

int Terminal::await_exit() {
  state_->expect([&] { return state_->status.has_value(); }, "the process to end");
  return *state_->status;
}

std::string Terminal::text() const { return state_->text(); }

const std::string& Terminal::output() const { return state_->output; }

bool Terminal::is_raw() const {
  termios mode{};
  // Only line mode (ICANON) is tested. After `hang_up` the call fails and the answer is false.
  return tcgetattr(state_->master.get(), &mode) == 0 && (mode.c_lflag & ICANON) == 0;
}

void Terminal::signal(int number) const {
  if (!state_->status) kill(state_->child, number);
}

void Terminal::hang_up() {
  // With both ends closed, the kernel hangs up the session; the exit can still be awaited.
  state_->slave.close();
  state_->master.close();
}

}  // namespace kinfolio::test
