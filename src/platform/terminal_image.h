#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/terminal.h"

namespace kinfolio::platform {

/// The bytes that show an encoded image within `box`, in the best way that the terminal
/// announces. They end with a line break.
Result<std::string> render_image(std::string_view bytes, TerminalSize box);

}  // namespace kinfolio::platform
