#pragma once

#include <optional>
#include <string_view>

namespace kinfolio::platform {

/// The plain text of an attributed string in a typed-stream archive, which is how Messages keeps
/// most texts. It points into `archive`, and is absent when the bytes are anything else.
std::optional<std::string_view> decode_attributed_string(std::string_view archive);

}  // namespace kinfolio::platform
