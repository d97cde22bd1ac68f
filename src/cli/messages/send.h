#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace kinfolio::cli::messages {

// Scripts for `platform::run_applescript` that send `text` through one service of Messages.
std::string imessage_script(std::string_view recipient, std::string_view text);
std::string sms_script(std::string_view recipient, std::string_view text);

/// Sends to an address by iMessage, and to a number by the service that it used before. A failure
/// tells the user what to put right.
Result<void> send_text(std::string_view recipient, std::string_view text);

}  // namespace kinfolio::cli::messages
