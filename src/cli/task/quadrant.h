#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kinfolio::cli::task {

/// "Q2: Important". A value that is no quadrant counts as the last.
std::string quadrant_name(uint8_t quadrant);

/// Lets the user choose, starting on `current`, whose entry ends in `mark`. Absent for Esc.
Result<std::optional<uint8_t>> ask_quadrant(uint8_t current, std::string_view mark = "");

}  // namespace kinfolio::cli::task
