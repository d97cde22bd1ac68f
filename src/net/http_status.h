#pragma once

#include <string_view>

namespace kinfolio::net {

/// Such as "Unauthorized" for 401; empty for a status without a standard name.
std::string_view reason_phrase(int status);

}  // namespace kinfolio::net
