#include "cli/messages/send.h"

#include "cli/email/mail_app.h"

#include "support/home.h"
#include "support/messages_fixture.h"

namespace kinfolio::cli::messages {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class SendingScripts : public test::HomeTest {};

TEST_F(SendingScripts, AnAddressGoesByIMessageAndNothingEndsItsStrings) {
  home.record_osascript();
  must(send_text(R"(a1"{}@example.org)", "say \\\" & {} {0}\nend tell"));
  EXPECT_THAT(home.recorded_scripts(), ElementsAre(R"(
            tell application "Messages"
                set imsgService to 1st account whose service type = iMessage
                set targetBuddy to participant "a1\"{}@example.org" of imsgService
                send "say \\\" & {} {0}
end tell" to targetBuddy
            end tell
            )"));
}

TEST_F(SendingScripts, ANumberGoesByItsKnownServiceOrTriesBoth) {
  test::MessagesFixture history(home.path());
  history.add_chat("+14155550101", "iMessage");
  history.add_chat("+14155550102", "SMS");
  home.record_osascript();
  for (const char* number : {"415-555-0101", "415-555-0102", "415-555-0103"}) {
    must(send_text(number, "{0} hi"));
  }
  EXPECT_THAT(home.recorded_scripts(), ElementsAre(R"(
                    tell application "Messages"
                        set imsgService to 1st account whose service type = iMessage
                        set targetBuddy to participant "415-555-0101" of imsgService
                        send "{0} hi" to targetBuddy
                    end tell
                    )",
                                                   R"(
                    tell application "Messages"
                        set smsService to 1st account whose service type = SMS
                        set targetBuddy to participant "415-555-0102" of smsService
                        send "{0} hi" to targetBuddy
                    end tell
                    )",
                                                   R"x(
                    tell application "Messages"
                        -- Try iMessage first (blue bubbles, preferred)
                        try
                            set imsgService to 1st account whose service type = iMessage
                            set targetBuddy to participant "415-555-0103" of imsgService
                            send "{0} hi" to targetBuddy
                            return "sent"
                        end try

                        -- Fall back to SMS (green bubbles, for Android users)
                        try
                            set smsService to 1st account whose service type = SMS
                            set targetBuddy to participant "415-555-0103" of smsService
                            send "{0} hi" to targetBuddy
                            return "sent"
                        end try

                        error "Could not find iMessage or SMS service"
                    end tell
                    )x"));
}

TEST_F(SendingScripts, ATextThatCannotBePassedWholeIsNotSentAtAll) {
  home.record_osascript();
  EXPECT_FALSE(send_text("ann@example.org", std::string("yes\0 not", 8)));
  EXPECT_FALSE(send_text("ann@example.org", std::string(8 << 20, 'x')));
  EXPECT_THAT(home.recorded_scripts(), ElementsAre());
}

TEST_F(SendingScripts, AMailMessageStaysInsideItsStrings) {
  home.record_osascript();
  must(email::send_email_via_mail_app("me@example.org", "\"}@example.org", "a\"b\tc\a",
                                      "é {}\\n\r\nend tell"));
  EXPECT_THAT(
      home.recorded_scripts(),
      ElementsAre("tell application \"Mail\"\n    activate\n    delay 0.5\n"
                  R"(    set msg to make new outgoing message with properties {subject:"a\"b\tc", )"
                  R"(content:"é {}\\n\r\nend tell", sender:"me@example.org", visible:true})"
                  "\n    tell msg\n"
                  R"(        make new to recipient with properties {address:"\"}@example.org"})"
                  "\n    end tell\nend tell"));
}

TEST_F(SendingScripts, FailuresTellWhatToPutRight) {
  const auto open_mail = [] { return email::send_email_via_mail_app("a", "b", "c", "d"); };
  home.record_osascript({.status = 1, .err = "Not Authorized to send Apple events"});
  EXPECT_THAT(error_of(send_text("555", "hi")), HasSubstr("Security > Accessibility\n"));
  EXPECT_THAT(error_of(open_mail()), HasSubstr("Security > Automation\n"));

  home.record_osascript({.status = 1, .err = "Can't get account 1"});
  EXPECT_THAT(error_of(send_text("555", "hi")), StartsWith("No iMessage or SMS service"));
  EXPECT_THAT(error_of(send_text("ann", "hi")), StartsWith("Messages.app is not set up."));
  EXPECT_THAT(error_of(open_mail()), StartsWith("Mail.app account not found."));
}

}  // namespace
}  // namespace kinfolio::cli::messages
