/*
 * Times work over several runs, keeps the median and prints it beside its floor with a verdict.
 * The command timers all end in `run_once`, which forks a child, feeds it from a temporary file,
 * drains its output through a pipe and takes its peak memory when it ends. `time_function` holds
 * the clock for these and for plain functions alike. Groups enter a shared map while static
 * objects are constructed, before main looks them up.
 */
#include "harness.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "base/file_descriptor.h"
#include "base/text.h"
#include "platform/files.h"
#include "support/child.h"

namespace kinfolio::bench {
namespace {

using Clock = std::chrono::steady_clock;
using test::must;

#ifdef __APPLE__
// `ru_maxrss` is in bytes on macOS and in kilobytes on Linux.
constexpr double kResidentUnitsPerMegabyte = 1024 * 1024;
#else
constexpr double kResidentUnitsPerMegabyte = 1024;
#endif
constexpr size_t kShownOutputBytes = 500;

/// A temporary file that commands read as their standard input.
class InputFile {
 public:
  // The content goes straight to the descriptor, so none of it waits in the buffer of the stream.
  // The file vanishes when it is closed.
  explicit InputFile(std::string_view content) : file_(std::tmpfile()) {
    if (!file_) throw std::runtime_error("cannot create a temporary file");
    must(platform::write_all(fileno(file_.get()), content));
  }

  int rewound() const {
    // A forked child shares the file offset with this process, so each run leaves it where the
    // command stopped reading. Without the seek, a second run could find empty input.
    lseek(fileno(file_.get()), 0, SEEK_SET);
    return fileno(file_.get());
  }

 private:
  struct Close {
    void operator()(FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<FILE, Close> file_;
};

[[noreturn]] void become(const std::vector<std::string>& command, int input, int output) {
  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(output, STDERR_FILENO);
  // `_exit` and not `exit`, so that the child neither flushes copies of the parent's buffers nor
  // runs its exit handlers.
  _exit(test::execute(command));
}

/// Reads to the end, and gives the start of the last piece.
std::string drain(int descriptor) {
  std::array<char, 1 << 16> buffer;
  std::string last;
  ssize_t size = 0;
  // A read error ends the loop just as the end of the output does.
  while ((size = read(descriptor, buffer.data(), buffer.size())) > 0) {
    last.assign(buffer.data(), std::min(static_cast<size_t>(size), kShownOutputBytes));
  }
  return last;
}

/// Gives the peak memory in megabytes.
double run_once(const std::vector<std::string>& command, const InputFile& input) {
  Result<platform::Pipe> pipe = platform::open_pipe();
  if (!pipe) throw std::runtime_error("cannot create a pipe");
  const FileDescriptor& reading = pipe->reading;
  FileDescriptor& writing = pipe->writing;
  // Not posix_spawn, whose child would report the peak memory of this process as its own.
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start a process");
  if (child == 0) become(command, input.rewound(), writing.get());
  // While this process holds the writing end, the pipe never reports its end and `drain` would
  // hang.
  writing.close();
  // Must come before the wait: a child with more output than the pipe holds would block and never
  // end.
  const std::string output = drain(reading.get());
  int status = 0;
  rusage usage{};
  // Any status but 0 fails, which covers exit codes as well as signals.
  if (wait4(child, &status, 0, &usage) != child || status != 0) {
    throw std::runtime_error(fmt::format("{} failed: {}", text::join(command, " "), output));
  }
  return static_cast<double>(usage.ru_maxrss) / kResidentUnitsPerMegabyte;
}

Measurement time_with_input(const std::vector<std::string>& command, const InputFile& input,
                            const Runs& runs) {
  // The worst of all the runs, whereas the time is their median.
  double peak = 0;
  Measurement result =
      time_function([&] { peak = std::max(peak, run_once(command, input)); }, runs);
  result.peak_megabytes = peak;
  return result;
}

void print_columns(std::string_view name, std::string_view figure, std::string_view floor,
                   std::string_view ratio, std::string_view target, std::string_view memory,
                   std::string_view verdict) {
  fmt::print("{:<52} {:>11} {:>11} {:>6} {:>9} {:>12}  {}\n", name, figure, floor, ratio, target,
             memory, verdict);
  // Shows each row at once, and leaves nothing in the buffer that main's next forked child would
  // print again on its exit.
  std::fflush(stdout);
}

std::string format_time(double seconds) {
  return seconds < 1 ? fmt::format("{:.3f} ms", seconds * 1000) : fmt::format("{:.3f} s", seconds);
}

std::string format_memory(const Row& row) {
  // Measurements from `time_function` alone carry no memory figure and show a dash.
  if (row.figure.peak_megabytes == 0) return "-";
  if (!row.memory_limit_megabytes) return fmt::format("{:.0f} MB", row.figure.peak_megabytes);
  return fmt::format("{:.0f}/{:.0f} MB", row.figure.peak_megabytes, *row.memory_limit_megabytes);
}

std::string_view verdict(bool is_met) { return is_met ? "ok" : "MISSED"; }

}  // namespace

// The first group to take a name keeps it, since `emplace` does not replace an entry.
Group::Group(const std::string& name, void (*measure)()) { groups().emplace(name, measure); }

std::map<std::string, void (*)()>& groups() {
  // Created on first use, because the `Group` objects of different files are constructed in no
  // fixed order and may need the map before this file is initialized. The map sorts by name, which
  // sets the order of a full run.
  static std::map<std::string, void (*)()> all;
  return all;
}

Measurement time_command(const std::vector<std::string>& command, const Runs& runs) {
  return time_with_input(command, InputFile(runs.input), runs);
}

Measurement time_kinfolio(std::vector<std::string> arguments, const Runs& runs) {
  arguments.insert(arguments.begin(), KINFOLIO_BINARY);
  return time_command(arguments, runs);
}

Measurement time_sqlite(const std::filesystem::path& database, std::string script,
                        const Runs& runs) {
  const InputFile input(script);
  std::string().swap(script);  // A large script would slow down every fork.
  return time_with_input({"sqlite3", "-bail", database.string()}, input, runs);
}

Measurement time_function(const std::function<void()>& work, const Runs& runs) {
  std::vector<double> times;
  for (size_t run = 0; run < runs.count; ++run) {
    // Stays ahead of the clock's start, so preparation such as a reset of the store costs nothing
    // in the figure.
    if (runs.prepare) runs.prepare();
    const Clock::time_point start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return {.seconds = median(std::move(times))};
}

double peak_megabytes_of_ended_children() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_maxrss) / kResidentUnitsPerMegabyte;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // For an even count this is the upper of the two middle values: of four values, the third.
  // Without values, `at` throws.
  return values.at(values.size() / 2);
}

void report(const Row& row) {
  const double ratio = row.figure.seconds / row.floor.seconds;
  // A row without a memory limit is judged by its ratio alone.
  const bool fits =
      !row.memory_limit_megabytes || row.figure.peak_megabytes <= *row.memory_limit_megabytes;
  print_columns(row.name, format_time(row.figure.seconds), format_time(row.floor.seconds),
                fmt::format("{:.2f}", ratio), fmt::format("{:.2f}", row.target), format_memory(row),
                verdict(ratio <= row.target && fits));
}

void report_limit(std::string_view name, double figure, double limit, std::string_view unit) {
  print_columns(name, fmt::format("{:.2f} {}", figure, unit), "-", "-",
                fmt::format("{:g} {}", limit, unit), "-", verdict(figure <= limit));
}

void print_heading() { print_columns("", "figure", "floor", "ratio", "target", "peak memory", ""); }

}  // namespace kinfolio::bench
