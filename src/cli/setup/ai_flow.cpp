#include "base/text.h"
#include "cli/ai/config.h"
#include "cli/setup/flows.h"
#include "cli/setup/questions.h"
#include "cli/ui/prompts.h"

namespace kinfolio::cli::setup {
namespace {

using ai::AiConfig;

/// How many characters of each end of a key are shown.
constexpr size_t kKeyEndLength = 4;

struct OptionalSetting {
  std::optional<std::string> AiConfig::*field;
  const char* label;
  const char* question;
  const char* meaning;
  const char* default_value;
};

constexpr OptionalSetting kOptionalSettings[] = {
    {&AiConfig::api_url, "URL", "API URL (optional):", "Base URL", ai::kDefaultApiUrl},
    {&AiConfig::api_endpoint, "Endpoint", "API Endpoint (optional):", "Endpoint path",
     ai::kDefaultEndpoint},
    {&AiConfig::model, "Model", "Model name (optional):", "Model to use", ai::kDefaultModel},
};

ui::Page describe(std::string_view heading, const AiConfig& config) {
  ui::Page page;
  page.add("{}\n", ui::Lines{heading});
  for (const OptionalSetting& setting : kOptionalSettings) {
    page.add("  {}: {}\n", setting.label, (config.*setting.field).value_or(setting.default_value));
  }
  return page;
}

std::string key_hint(std::string_view key) {
  if (key.empty()) return "Your API key (sk-...)";
  if (text::char_count(key) <= 2 * kKeyEndLength) return "(configured, Enter to keep)";
  return fmt::format("{}...{} (Enter to keep)", text::first_chars(key, kKeyEndLength),
                     text::last_chars(key, kKeyEndLength));
}

/// An empty answer keeps what `config` holds, and Esc saves nothing.
Result<void> change_settings(Database& db, AiConfig config) {
  const std::string current_key = config.api_key.value_or("");
  const std::optional<std::string> key = TRY(ui::ask_text(
      {.message = "API Key:", .help = key_hint(current_key), .echo = ui::Echo::Masked}));
  if (!key) return {};
  if (key->empty() && current_key.empty()) return show_notice("API key is required.");
  if (!key->empty()) config.api_key = key;

  for (const OptionalSetting& setting : kOptionalSettings) {
    std::optional<std::string>& value = config.*setting.field;
    const std::string help = fmt::format("{}, default: {}", setting.meaning, setting.default_value);
    const std::optional<std::string> answer = TRY(
        ui::ask_text({.message = setting.question, .initial = value.value_or(""), .help = help}));
    if (!answer) return {};
    if (!answer->empty()) value = answer;
  }

  config.provider = ai::AiProviderKind::Remote;
  config.local_model.reset();
  TRY(config.save(db));
  TRY(ui::clear_screen());
  return show_until_dismissed(describe("AI Remote API configured successfully!\n", config)
                                  .add("\nYou can now use AI features in the Chat interface.\n"));
}

}  // namespace

Result<void> setup_ai(Database& db) {
  TRY(
      ui::draw(ui::Page().add("AI [Remote API] Setup\n\n"
                              "Configure an OpenAI-compatible API for AI chat features.\n\n"
                              "Works with: OpenAI, Groq, Together AI, local vLLM, etc.\n\n")));
  const AiConfig config = TRY(AiConfig::load(db));
  if (!config.is_configured()) return change_settings(db, config);

  const ui::Key key = TRY(
      ask_key(describe("Current configuration:", config).add("\n[c]hange [d]isconnect [q]uit: ")));
  if (key.is('c', 'C')) {
    TRY(ui::print("\n\n"));
    return change_settings(db, config);
  }
  if (key.is('d', 'D')) {
    TRY(AiConfig::clear(db));
    return show_notice("AI configuration cleared.\n");
  }
  return {};
}

}  // namespace kinfolio::cli::setup
