/*
 * Finds the folder for the application's data, reads environment variables and creates folders
 * that only their owner can enter. The data folder is worked out from the environment and the user
 * database, and nothing is created on the way.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/text.h"

namespace kinfolio::platform {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> home_directory() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, and the user database is asked instead.
  if (home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(getuid());
  if (user == nullptr || user->pw_dir == nullptr || *user->pw_dir == '\0') return std::nullopt;
  return user->pw_dir;
}

std::optional<fs::path> application_data_directory() {
#ifdef __APPLE__
  const fs::path below_home = "Library/Application Support";
#else
  const fs::path below_home = ".local/share";
  const char* chosen = std::getenv("XDG_DATA_HOME");
  // A relative path is ignored. An absolute one replaces the whole default, home directory
  // included.
  if (chosen != nullptr && *chosen == '/') return chosen;
#endif
  const std::optional<fs::path> home = home_directory();
  if (!home) return std::nullopt;
  return *home / below_home;
}

}  // namespace

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !text::is_valid_utf8(value)) return std::nullopt;
  return value;
}

Result<fs::path> data_directory() {
  const std::optional<fs::path> parent = application_data_directory();
  if (!parent) return fail("Could not find config directory");
  return *parent / "kinfolio";
}

Result<void> create_private_directories(const fs::path& folder) {
  std::error_code ignored;
  // The recursion ends at a folder that exists, whose permissions stay as they are, or at the
  // empty parent of a relative path.
  if (folder.empty() || fs::is_directory(folder, ignored)) return {};
  TRY(create_private_directories(folder.parent_path()));
  if (mkdir(folder.c_str(), S_IRWXU) == 0) return {};
  // Saved at once, because the next check may overwrite `errno`.
  const Error error = system_error(errno);
  // Another process may have been faster.
  if (fs::is_directory(folder, ignored)) return {};
  return fail("{}: {}", error.message, folder.string());
}

}  // namespace kinfolio::platform
