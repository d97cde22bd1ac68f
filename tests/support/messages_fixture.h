#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/time.h"
#include "db/sqlite.h"

namespace kinfolio::test {

/// The bytes in which Messages archives a text.
std::string archive_text(std::string_view text);

struct FixtureMessage {
  std::string handle;
  std::string text;
  Timestamp date = Timestamp::now();
  bool is_from_me = false;
  /// Leaves the `text` column NULL, as current Macs do.
  bool is_archived = false;
};

/// A Messages database below a home folder: `MessagesFixture messages{home.path()};`.
class MessagesFixture {
 public:
  explicit MessagesFixture(const std::filesystem::path& home);

  void add(const FixtureMessage& message);
  /// A conversation with `handle` over "iMessage", "SMS" or another service.
  void add_chat(const std::string& handle, const std::string& service, int64_t last_read = 0);

  const std::filesystem::path& file() const { return file_; }
  /// For a transaction around many messages, and for rows that `add` cannot make.
  db::Connection& connection() { return connection_; }

 private:
  int64_t handle_row(const std::string& handle);

  std::filesystem::path file_;
  db::Connection connection_;
};

}  // namespace kinfolio::test
