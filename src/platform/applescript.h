#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace kinfolio::platform {

/// What a caller tells the user about the two failures that the user can put right.
struct ScriptAdvice {
  std::string_view permission_required;
  std::string_view no_account;
};

/// Runs a script and gives its output. It fails with one of the two texts of `advice`, with
/// "Send failed: " and the script's complaint, or with the reason why it could not be started.
Result<std::string> run_applescript(const std::string& script, const ScriptAdvice& advice = {});

/// Escapes backslashes and double quotes, which is all that can end a string in a script.
std::string escape_script_string(std::string_view text);

}  // namespace kinfolio::platform
