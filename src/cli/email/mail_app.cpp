/*
 * Drives Apple Mail by building AppleScript text and handing it to platform::run_applescript.
 * Sending fills a fixed script with escaped values, and an error from the script run goes back to
 * the caller. Listing accounts turns the script's comma-separated answer into a vector and treats
 * a failed run as an empty answer.
 */
#include "cli/email/mail_app.h"

#include "base/text.h"
#include "platform/applescript.h"

namespace kinfolio::cli::email {
namespace {

constexpr platform::ScriptAdvice kAdvice = {
    .permission_required =
        "Permission required.\n\n"
        "Grant access in: System Settings > Privacy & Security > Automation\n"
        "Enable access for your terminal to control Mail.",
    .no_account =
        "Mail.app account not found.\n\n"
        "Open Mail.app and verify the account is configured correctly."};

// The doubled braces are fmt escapes and come out as the single braces of an AppleScript record.
// The four {} are filled in the order subject, content, sender, recipient address.
constexpr std::string_view kNewMessageScript =
    "tell application \"Mail\"\n"
    "    activate\n"
    "    delay 0.5\n"
    "    set msg to make new outgoing message with properties "
    "{{subject:\"{}\", content:\"{}\", sender:\"{}\", visible:true}}\n"
    "    tell msg\n"
    "        make new to recipient with properties {{address:\"{}\"}}\n"
    "    end tell\n"
    "end tell";

/// Also spells out line breaks and tabs, and drops the other control characters.
std::string escape_applescript(std::string_view value) {
  // This runs first, so the backslashes added below are not escaped a second time.
  std::string escaped = platform::escape_script_string(value);
  escaped = text::replace_all(escaped, "\n", "\\n");
  escaped = text::replace_all(escaped, "\r", "\\r");
  escaped = text::replace_all(escaped, "\t", "\\t");
  // Line breaks and tabs are already spelled out, so they survive this. The byte is taken as
  // unsigned, or UTF-8 bytes from 0x80 up could count as negative and be dropped.
  std::erase_if(escaped, [](unsigned char byte) { return byte < ' '; });
  return escaped;
}

}  // namespace

Result<void> send_email_via_mail_app(std::string_view from, std::string_view to,
                                     std::string_view subject, std::string_view body) {
  const std::string script =
      fmt::format(kNewMessageScript, escape_applescript(subject), escape_applescript(body),
                  escape_applescript(from), escape_applescript(to));
  TRY(platform::run_applescript(script, kAdvice));
  return {};
}

std::vector<std::string> list_mail_accounts() {
  const std::string answer =
      text::to_valid_utf8(platform::run_applescript(
                              R"(tell application "Mail" to get email addresses of every account)")
                              .value_or(""));
  std::vector<std::string> addresses;
  for (const std::string_view piece : text::split(answer, ',')) {
    if (!text::is_blank(piece)) addresses.emplace_back(text::trim(piece));
  }
  return addresses;
}

}  // namespace kinfolio::cli::email
