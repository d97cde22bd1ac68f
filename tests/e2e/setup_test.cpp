/*
 * Drives the Setup menu through a terminal and checks both the text on screen and the rows left in
 * app_settings. Input generally follows an `await` for the prompt it answers, because keys sent
 * too early could reach another prompt. Settings a test needs beforehand are written before the
 * menu opens, and the database is read after the screen has shown that the action is over.
 */
#include "support/home.h"

namespace kinfolio {
namespace {

using test::must;
using test::Terminal;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class SetupScreen : public test::HomeTest {
 protected:
  void set(std::string_view key, std::string_view value) {
    must(home.db().set_setting(key, value));
  }
  // Gives rows as `key|value`. The prefix enters the SQL text and the GLOB pattern unescaped, so
  // it must hold no quotes or wildcards; `_` is an ordinary character to GLOB, unlike LIKE.
  std::vector<std::string> settings(const std::string& prefix) {
    return home.rows("SELECT key, value FROM app_settings WHERE key GLOB '" + prefix +
                     "*' ORDER BY key");
  }
};

TEST_F(SetupScreen, AMailAccountIsChosenWithSignatureAndSubject) {
  home.record_osascript({.status = 0, .out = "a@example.org, , b@example.org\n"});
  Terminal screen = home.open_menu("Setup");
  screen.choose("Email [Using Mail] - not configured").await("Cancel").type("j\r");
  // `\r` starts a new line in the signature instead of ending it, so esc is needed to finish.
  screen.await("No signature set.").press("E").await("Signature: ([esc]").type("Me\rBoston");
  screen.press("esc").await("[k]eep").press("k").await("Default subject:").type("Hello\r");
  screen.await("  Account: b@example.org\n  Signature: (set)\n  Default subject: Hello\n");
  screen.press("enter").await("Email [Using Mail] - configured (b@example.org)");
  EXPECT_THAT(settings("email_"),
              ElementsAre("email_account|b@example.org", "email_default_subject|Hello",
                          "email_signature|Me\nBoston"));
  EXPECT_THAT(home.recorded_scripts(),
              ElementsAre(R"(tell application "Mail" to get email addresses of every account)"));

  screen.press("enter").await("Currently configured: b@example.org").press("d");
  screen.await("Email [Using Mail] - not configured").choose("Back").await("Quit");
}

TEST_F(SetupScreen, MissingAccountsAndCredentialsAreExplained) {
  Terminal screen = home.open_menu("Setup");
  screen.choose("Email [Using Mail]").await("No email accounts found in Mail.app.").press("q");
  screen.choose("Email [Google]").await("[c]onnect").press("c");
  screen.await("Error: Google client ID not configured.").press("q").await("- not connected");
}

TEST_F(SetupScreen, ControlKeysAreNoAnswers) {
  set("email_account", "a@example.org");
  set("email_signature", "Me\r\nBoston");
  Terminal screen = home.open_menu("Setup");
  // Ctrl+d must not count as the `d` of [d]isconnect, nor ctrl+c below as the `c` of [c]lear.
  screen.choose("Email [Using Mail]").await("[d]isconnect").press("ctrl+d").press("s");
  screen.await("┐\n│ Me\n│ Boston\n└").press("ctrl+c").await("configured (a@example.org)");
  EXPECT_THAT(settings("email_signature"), ElementsAre("email_signature|Me\r\nBoston"));

  screen.press("enter").await("[s]ignature").press("s").await("[c]lear").press("c");
  screen.await("configured (a@example.org)");
  // Clearing keeps the row and empties its value.
  EXPECT_THAT(settings("email_signature"), ElementsAre("email_signature|"));
}

TEST_F(SetupScreen, TheAiKeyIsNeverShownWholeAndEmptyAnswersKeepValues) {
  Terminal screen = home.open_menu("Setup");
  screen.choose("AI [Remote API] - not configured").await("Your API key (sk-...)");
  screen.type("sk-1very-secret9876\r").await("API URL").type("http://localhost:9\r");
  screen.await("API Endpoint").type("\r").await("Model name").type("\r");
  screen.await("  URL: http://localhost:9\n  Endpoint: /v1/chat/completions\n  Model: gpt-4o-mini");

  screen.press("q").choose("AI [Remote API] - configured (gpt-4o-mini)").await("[c]hange");
  screen.press("c").await("sk-1...9876 (Enter to keep)").type("\r").await("API URL");
  screen.type(std::string(18, '\x7f') + "\r").await("API Endpoint").type("\r");
  screen.await("Model name").type("small\r").await("configured successfully!");
  // The endpoint has no row because it was left at its default both times.
  EXPECT_THAT(settings("ai_"),
              ElementsAre("ai_api_key|sk-1very-secret9876", "ai_api_url|http://localhost:9",
                          "ai_model|small", "ai_provider|remote"));
  // `output()` is the raw stream, so even a key echoed briefly and then overwritten would be
  // found.
  EXPECT_THAT(screen.output(), Not(HasSubstr("secret")));

  screen.press("q").choose("AI [Remote API] - configured (small)").await("[c]hange").press("d");
  screen.await("AI [Remote API] - not configured");
  EXPECT_THAT(settings("ai_"), ElementsAre());
}

TEST_F(SetupScreen, AnUnfinishedAiSetupSavesNothing) {
  Terminal screen = home.open_menu("Setup");
  screen.choose("AI [Remote API]").await("API Key:").type("\r");
  screen.await_output("API key is required.").choose("AI [Remote API] - not configured");
  // A key has been accepted by now, yet leaving at the next question must not store it.
  screen.await("API Key:").type("key\r").await("API URL").press("esc");
  screen.await("AI [Remote API] - not configured");
  EXPECT_THAT(settings("ai_"), ElementsAre());
}

}  // namespace
}  // namespace kinfolio
