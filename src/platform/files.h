#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kinfolio::platform {

Result<std::string> read_file(const std::filesystem::path& file);

/// Writes beside `file` and then renames, so that a failure leaves the earlier content intact.
Result<void> replace_file(const std::filesystem::path& file, std::string_view content);

/// Writes to an open file or pipe until all is written.
Result<void> write_all(int descriptor, std::string_view bytes);

}  // namespace kinfolio::platform
