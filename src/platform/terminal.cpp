#include "platform/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

#include "platform/files.h"

namespace kinfolio::platform {
namespace {

using Clock = std::chrono::steady_clock;

/// How long after Esc the rest of a sequence may take: too short for a person to notice.
constexpr std::chrono::milliseconds kSequenceGap(25);
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

/// A process has one terminal, and signal handlers must reach it.
struct {
  int descriptor = -1;
  termios normal_mode{};
  size_t guards = 0;
  sigset_t normal_mask{};
  std::array<struct sigaction, kEndingSignals.size()> normal_actions{};
  volatile std::sig_atomic_t was_resized = 0;
  /// Bytes read from the terminal that have not become keys yet.
  std::string pending;
} terminal;

void restore_and_end(int signal) {
  tcsetattr(terminal.descriptor, TCSANOW, &terminal.normal_mode);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void note_resize(int /*signal*/) { terminal.was_resized = 1; }

void handle_signal(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigaction(signal, &action, nullptr);
}

void watch_signals() {
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], nullptr, &terminal.normal_actions[i]);
    if (terminal.normal_actions[i].sa_handler != SIG_IGN) {
      handle_signal(kEndingSignals[i], restore_and_end);
    }
  }
  // A resize is let in only while waiting, so that none slips between the test and the wait.
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  sigprocmask(SIG_BLOCK, &resize, &terminal.normal_mask);
  handle_signal(SIGWINCH, note_resize);
  terminal.was_resized = 0;
}

void unwatch_signals() {
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], &terminal.normal_actions[i], nullptr);
  }
  handle_signal(SIGWINCH, SIG_DFL);
  sigprocmask(SIG_SETMASK, &terminal.normal_mask, nullptr);
}

Result<void> enter_raw_mode() {
  if (terminal.descriptor < 0) {
    terminal.descriptor = input_is_terminal() ? STDIN_FILENO : open("/dev/tty", O_RDWR | O_CLOEXEC);
  }
  if (terminal.descriptor < 0 || tcgetattr(terminal.descriptor, &terminal.normal_mode) != 0) {
    return fail_because(system_error(errno), "This screen requires a terminal");
  }
  termios raw = terminal.normal_mode;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  watch_signals();
  // TCSANOW, because TCSAFLUSH would throw away what was typed ahead.
  if (tcsetattr(terminal.descriptor, TCSANOW, &raw) == 0) return {};
  const Error error = system_error(errno);
  unwatch_signals();
  return fail(error);
}

/// Waits until input arrives, a signal comes or the deadline passes; true for the first.
/// On a Mac, `poll` does not work on /dev/tty.
Result<bool> receive_input(std::optional<Clock::time_point> deadline) {
  timespec limit{};
  if (deadline) {
    const std::chrono::nanoseconds left = std::max(*deadline - Clock::now(), Clock::duration(0));
    limit = {.tv_sec = left.count() / std::nano::den, .tv_nsec = left.count() % std::nano::den};
  }
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(terminal.descriptor, &readable);
  const int ready = pselect(terminal.descriptor + 1, &readable, nullptr, nullptr,
                            deadline ? &limit : nullptr, &terminal.normal_mask);
  if (ready < 0 && errno != EINTR) return fail(system_error(errno));
  if (ready <= 0) return false;

  std::array<char, 4096> chunk;
  const ssize_t size = read(terminal.descriptor, chunk.data(), chunk.size());
  if (size <= 0) return fail("The terminal was closed");
  terminal.pending.append(chunk.data(), static_cast<size_t>(size));
  return true;
}

/// The next key among the bytes read so far.
Result<std::optional<Key>> take_pending_key() {
  while (!terminal.pending.empty()) {
    DecodedKey decoded = decode_key(terminal.pending, MoreInput::Possible);
    if (decoded.size == 0) {
      // A pause after Esc means that the key was Esc itself. The rest of a character that was cut
      // between two reads is on its way, however long a busy machine takes to pass it on.
      if (terminal.pending.front() != '\x1b') {
        TRY(receive_input(std::nullopt));
        continue;
      }
      if (TRY(receive_input(Clock::now() + kSequenceGap))) continue;
      decoded = decode_key(terminal.pending, MoreInput::None);
    }
    terminal.pending.erase(0, decoded.size);
    if (decoded.key) return decoded.key;
  }
  return std::nullopt;
}

Result<std::optional<Key>> read_key_before(std::optional<Clock::time_point> deadline) {
  const RawModeGuard raw = TRY(RawModeGuard::create());
  while (true) {
    if (const std::optional<Key> key = TRY(take_pending_key())) return key;
    if (terminal.was_resized != 0) {
      terminal.was_resized = 0;
      return Key{.code = KeyCode::Resize};
    }
    if (deadline && Clock::now() >= *deadline) return std::nullopt;
    TRY(receive_input(deadline));
  }
}

void leave_raw_mode() {
  // Take in the rest of a paste first: normal mode cuts lines at a few thousand bytes.
  while (receive_input(Clock::now()).value_or(false)) continue;
  tcsetattr(terminal.descriptor, TCSANOW, &terminal.normal_mode);
  unwatch_signals();
}

}  // namespace

TerminalSize terminal_size() {
  for (const int descriptor : {STDOUT_FILENO, terminal.descriptor, STDIN_FILENO}) {
    winsize size{};
    if (ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      return {.columns = size.ws_col, .rows = size.ws_row};
    }
  }
  return {.columns = 80, .rows = 24};
}

bool input_is_terminal() { return isatty(STDIN_FILENO) != 0; }

bool output_is_terminal() { return isatty(STDOUT_FILENO) != 0; }

Result<void> write_output(std::string_view bytes) { return write_all(STDOUT_FILENO, bytes); }

Result<void> write_error_output(std::string_view bytes) { return write_all(STDERR_FILENO, bytes); }

Result<RawModeGuard> RawModeGuard::create() {
  if (terminal.guards == 0) TRY(enter_raw_mode());
  ++terminal.guards;
  return RawModeGuard();
}

RawModeGuard::~RawModeGuard() {
  if (is_held_ && --terminal.guards == 0) leave_raw_mode();
}

Result<Key> read_key() { return *TRY(read_key_before(std::nullopt)); }

Result<std::optional<Key>> read_key_within(std::chrono::milliseconds timeout) {
  return read_key_before(Clock::now() + timeout);
}

bool has_pending_keys() {
  return decode_key(terminal.pending, MoreInput::Possible).key.has_value();
}

Result<std::string> read_line() {
  // What was typed ahead in raw mode comes first; there, Enter is a carriage return.
  const size_t end = terminal.pending.find_first_of("\r\n");
  std::string line = terminal.pending.substr(0, end);
  terminal.pending.erase(0, end == std::string::npos ? end : end + 1);
  if (end != std::string::npos) return line;

  while (true) {
    char byte = 0;
    const ssize_t size = read(STDIN_FILENO, &byte, 1);
    if (size < 0 && errno != EINTR) return fail(system_error(errno));
    if (size == 0 || byte == '\n') return line;
    if (size > 0) line += byte;
  }
}

}  // namespace kinfolio::platform
