#include "cli/messages/send.h"

#include <vector>

#include "base/text.h"
#include "cli/messages/reader.h"
#include "platform/applescript.h"

namespace kinfolio::cli::messages {
namespace {

constexpr std::string_view kPermissionRequired =
    "Permission required.\n\n"
    "Grant access in: System Settings > Privacy & Security > Accessibility\n"
    "Add your terminal app (Terminal, iTerm, etc.) to the list.";
constexpr std::string_view kNotSetUp =
    "Messages.app is not set up.\n\n"
    "Open Messages.app and sign in with your Apple ID first.";
constexpr std::string_view kNoService =
    "No iMessage or SMS service available.\n\n"
    "For iMessage: Open Messages.app and sign in with your Apple ID.\n"
    "For SMS: Connect your iPhone and enable Settings > Messages > Text Message Forwarding.";

// The blanks in front of a script's outermost lines, and those that each block adds.
constexpr size_t kMargin = 12;
constexpr size_t kPhoneMargin = 20;
constexpr size_t kBlockIndent = 4;

struct Service {
  std::string_view variable;
  std::string_view type;
};
constexpr Service kIMessage = {"imsgService", "iMessage"};
constexpr Service kSms = {"smsService", "SMS"};

using Statements = std::vector<std::string>;

void append(Statements& target, const Statements& more, size_t indent = 0) {
  for (const std::string& line : more) {
    target.push_back(line.empty() ? "" : std::string(indent, ' ') + line);
  }
}

Statements send_through(Service service, std::string_view recipient, std::string_view text) {
  return {
      fmt::format("set {} to 1st account whose service type = {}", service.variable, service.type),
      fmt::format(R"(set targetBuddy to participant "{}" of {})",
                  platform::escape_script_string(recipient), service.variable),
      fmt::format(R"(send "{}" to targetBuddy)", platform::escape_script_string(text))};
}

/// Ends the script when `sending` works, and lets it go on when not.
Statements attempt(std::string_view remark, Statements sending) {
  sending.emplace_back(R"(return "sent")");
  Statements block = {fmt::format("-- {}", remark), "try"};
  append(block, sending, kBlockIndent);
  append(block, {"end try", ""});
  return block;
}

Statements send_through_either(std::string_view recipient, std::string_view text) {
  Statements all = attempt("Try iMessage first (blue bubbles, preferred)",
                           send_through(kIMessage, recipient, text));
  append(all, attempt("Fall back to SMS (green bubbles, for Android users)",
                      send_through(kSms, recipient, text)));
  all.emplace_back(R"(error "Could not find iMessage or SMS service")");
  return all;
}

std::string tell_messages(const Statements& statements, size_t margin) {
  Statements body;
  append(body, statements, margin + kBlockIndent);
  return fmt::format("\n{0}tell application \"Messages\"\n{1}\n{0}end tell\n{0}",
                     std::string(margin, ' '), text::join(body, "\n"));
}

std::string phone_script(std::string_view number, std::string_view text) {
  const MessageService known =
      macos::detect_service_for_phone(number).value_or(MessageService::Unknown);
  if (known == MessageService::Unknown) {
    return tell_messages(send_through_either(number, text), kPhoneMargin);
  }
  const Service service = known == MessageService::Sms ? kSms : kIMessage;
  return tell_messages(send_through(service, number, text), kPhoneMargin);
}

}  // namespace

std::string imessage_script(std::string_view recipient, std::string_view text) {
  return tell_messages(send_through(kIMessage, recipient, text), kMargin);
}

std::string sms_script(std::string_view recipient, std::string_view text) {
  return tell_messages(send_through(kSms, recipient, text), kMargin);
}

Result<void> send_text(std::string_view recipient, std::string_view text) {
  const bool is_phone = !text::keep_digits(recipient).empty() && !text::contains(recipient, "@");
  const std::string script =
      is_phone ? phone_script(recipient, text) : imessage_script(recipient, text);
  TRY(platform::run_applescript(script, {kPermissionRequired, is_phone ? kNoService : kNotSetUp}));
  return {};
}

}  // namespace kinfolio::cli::messages
