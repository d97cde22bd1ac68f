#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/home.h"

/// Each figure is set beside a floor that is measured in the same run, so that a target is a ratio
/// and holds on any machine. Whatever goes wrong here throws, and fails the group.
namespace kinfolio::bench {

/// A set of rows joins in with `const Group group("import", measure_import);` in its own file.
struct Group {
  Group(const std::string& name, void (*measure)());
};
std::map<std::string, void (*)()>& groups();

struct Measurement {
  /// The median of the runs.
  double seconds = 0;
  /// The largest resident size of any run; 0 when unknown. A child starts out with what this
  /// process holds, so keep no large data while measuring.
  double peak_megabytes = 0;
};

struct Runs {
  size_t count = 3;
  /// Called before each run, and not timed.
  std::function<void()> prepare;
  /// The standard input of a command.
  std::string input;
};

/// Times a program from PATH to its end, which must be a success. Its output goes into a pipe.
Measurement time_command(const std::vector<std::string>& command, const Runs& runs = {});
/// The same for the built program, in the `test::Home` that is alive.
Measurement time_kinfolio(std::vector<std::string> arguments, const Runs& runs = {});
/// The same for the sqlite3 shell with default settings, running `script` on `database`.
Measurement time_sqlite(const std::filesystem::path& database, std::string script,
                        const Runs& runs = {});
Measurement time_function(const std::function<void()>& work, const Runs& runs = {});

/// The largest resident size of any process that this group has started and seen end.
double peak_megabytes_of_ended_children();

double median(std::vector<double> values);

/// The store's file in the `test::Home` that is alive.
std::filesystem::path store_file();
/// Replaces that file with a new store. Not for a home whose `db()` was opened.
void reset_store();

struct SampleContact {
  std::string given, family, email, phone, street, city, state, postal_code, organization;
};

/// Always the same for one number. The family name, e-mail address, phone number and organization
/// of each are its own.
SampleContact sample_contact(size_t number);
/// Stores the sample contacts from 0 up to `count`, with all their details.
void fill_store(Database& db, size_t count);

struct Row {
  std::string name;
  Measurement figure;
  Measurement floor;
  /// The most that the figure may be, as a multiple of the floor.
  double target;
  std::optional<double> memory_limit_megabytes;
};

void report(const Row& row);
/// A row for a figure that is no time, such as a share of a core.
void report_limit(std::string_view name, double figure, double limit, std::string_view unit);
void print_heading();

}  // namespace kinfolio::bench
