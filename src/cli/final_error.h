#pragma once

#include <string>

#include "base/result.h"

namespace kinfolio::cli {

/// What a failed command ends with: "Error: ", the message, and its causes beneath it.
std::string format_final_error(const Error& error);

}  // namespace kinfolio::cli
