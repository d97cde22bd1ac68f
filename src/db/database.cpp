#include "db/database.h"

#include "db/functions.h"
#include "platform/paths.h"

namespace kinfolio {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileName = "contacts.db";
constexpr std::string_view kPhotosFolder = "photos";

/// Takes away any access beyond `allowed`. It goes by the path, because closing a second
/// descriptor of the store would drop the locks that this process holds on it.
Result<void> narrow_access(const fs::path& path, fs::perms allowed) {
  std::error_code error;
  const fs::perms present = fs::status(path, error).permissions() & fs::perms::all;
  if (!error && (present & allowed) != present) fs::permissions(path, present & allowed, error);
  if (error) return fail(system_error(error.value()));
  return {};
}

}  // namespace

Result<Database> Database::open() {
  const fs::path file = TRY(default_path());
  TRY(platform::create_private_directories(file.parent_path()));
  TRY(narrow_access(file.parent_path(), fs::perms::owner_all));
  return open_at(file);
}

Result<Database> Database::open_at(const fs::path& file) {
  if (file.has_parent_path()) {
    TRY(platform::create_private_directories(file.parent_path() / kPhotosFolder));
  }
  Database store(TRY(db::Connection::open(file, db::Access::ReadWrite)));
  TRY(narrow_access(file, fs::perms::owner_read | fs::perms::owner_write));
  TRY(db::define_functions(store.connection_));
  TRY(store.migrate());
  TRY(store.connection_.execute_script("PRAGMA foreign_keys = ON;"));
  return store;
}

Result<fs::path> Database::default_path() { return TRY(platform::data_directory()) / kFileName; }

Result<fs::path> Database::photos_dir() { return TRY(platform::data_directory()) / kPhotosFolder; }

}  // namespace kinfolio
