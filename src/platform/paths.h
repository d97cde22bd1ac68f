#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kinfolio::platform {

/// Absent when the variable is not set, or is not UTF-8.
std::optional<std::string> environment_variable(const char* name);

/// The folder that holds the store, the photos and the servers' files. It may not exist yet.
Result<std::filesystem::path> data_directory();

/// Creates a folder and its missing parents, for the user alone.
Result<void> create_private_directories(const std::filesystem::path& folder);

}  // namespace kinfolio::platform
