#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

#include "support/results.h"
#include "support/terminal.h"

namespace kinfolio::test {

struct Outcome {
  /// The exit status, or 128 and the number of the signal that ended the process.
  int status = -1;
  std::string out;
  std::string err;
};

/// A temporary HOME for one test. While it lives it is this process's HOME too, with TZ=UTC and
/// with programs that do nothing but fail in place of `osascript`, the browser and the file dialog.
class Home {
 public:
  Home();
  Home(const Home&) = delete;
  Home& operator=(const Home&) = delete;
  ~Home();

  const std::filesystem::path& path() const { return path_; }
  /// For this process and all that it starts, until the test ends.
  void set_env(const std::string& name, const std::optional<std::string>& value);
  /// Writes a file below the home, with its folders, and gives its path.
  std::filesystem::path write(const std::filesystem::path& name, std::string_view content) const;
  /// Empty when the file is missing.
  std::string read(const std::filesystem::path& name) const;
  /// Puts a shell script first on PATH.
  void install_program(const std::string& name, std::string_view script) const;

  /// Installs an `osascript` that records each script, prints `out` and `err`, and ends with
  /// `status`.
  void record_osascript(const Outcome& answer = {.status = 0}) const;
  std::vector<std::string> recorded_scripts() const;

  /// The store of this home, opened at the first call.
  Database& db();
  /// Runs statements on the store's file through a connection of its own.
  void sql(const std::string& statements);
  /// The rows of a query, each as its columns joined by "|".
  std::vector<std::string> rows(const std::string& query);

  Uuid add_person(const std::string& given, const std::string& family);
  void add_email(Uuid person, const std::string& address);
  void add_phone(Uuid person, const std::string& number);
  void add_address(Uuid person, const std::string& city, const std::string& state);
  void add_organization(Uuid person, const std::string& name,
                        const std::optional<std::string>& title = std::nullopt);
  void tag(Uuid person, const std::string& name);

  /// Runs the built program to its end, without a terminal.
  Outcome run(const std::vector<std::string>& arguments, std::string_view input = "") const;
  /// Starts the built program on a terminal of its own.
  Terminal start(const std::vector<std::string>& arguments = {}, Terminal::Size size = {}) const;
  /// Starts the main menu and opens one of its items.
  Terminal open_menu(std::string_view item, Terminal::Size size = {}) const;
  /// Programs started from now on cannot make a file larger than this, as though the disk were
  /// full; none is no limit.
  void limit_file_size(std::optional<uintmax_t> bytes) { file_size_limit_ = bytes; }

 private:
  std::filesystem::path path_;
  std::map<std::string, std::optional<std::string>> earlier_env_;
  std::optional<Database> db_;
  std::optional<uintmax_t> file_size_limit_;
};

/// The fixture of every test that touches files: `class Browser : public test::HomeTest {};`.
class HomeTest : public testing::Test {
 protected:
  Home home;
};

}  // namespace kinfolio::test
