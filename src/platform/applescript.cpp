#include "platform/applescript.h"

#include "base/text.h"
#include "platform/process.h"

namespace kinfolio::platform {

Result<std::string> run_applescript(const std::string& script, const ScriptAdvice& advice) {
  const ProgramResult result = TRY(run_program({"osascript", "-e", script}));
  if (result.succeeded) return text::to_valid_utf8(result.out);

  const std::string complaint = text::to_valid_utf8(result.err);
  // AppleScript writes its apostrophes curly.
  const std::string lowered = text::replace_all(text::to_lower(complaint), "’", "'");
  if (text::contains(lowered, "not authorized") || text::contains(lowered, "assistive access")) {
    return fail("{}", advice.permission_required);
  }
  if (text::contains(lowered, "can't get account") || text::contains(lowered, "no account")) {
    return fail("{}", advice.no_account);
  }
  return fail("Send failed: {}", text::trim(complaint));
}

std::string escape_script_string(std::string_view text) {
  return text::replace_all(text::replace_all(text, "\\", "\\\\"), "\"", "\\\"");
}

}  // namespace kinfolio::platform
