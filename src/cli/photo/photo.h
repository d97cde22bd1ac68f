#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"

namespace kinfolio::cli::photo {

enum class PhotoAction { Set, Clear };

/// The `photo` command. To set a photo without a path, it opens the file dialog.
Result<void> run_photo(Database& db, std::string_view identifier,
                       const std::optional<std::string>& path, PhotoAction action);

}  // namespace kinfolio::cli::photo
