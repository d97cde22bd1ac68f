/*
 * Loads, stores and removes the settings of the AI connection, with one database key for each
 * field. Loading asks the environment first for three of them, while saving and clearing touch
 * only the database. A new field needs its key in load, save and clear alike.
 */
#include "cli/ai/config.h"

#include "base/text.h"
#include "platform/paths.h"

namespace kinfolio::cli::ai {
namespace {

constexpr std::string_view kProviderSetting = "ai_provider";
constexpr std::string_view kApiKeySetting = "ai_api_key";
constexpr std::string_view kApiUrlSetting = "ai_api_url";
constexpr std::string_view kEndpointSetting = "ai_api_endpoint";
constexpr std::string_view kModelSetting = "ai_model";
constexpr std::string_view kLocalModelSetting = "ai_local_model";

// Spellings here must be in lower case, because parse_local_model lowers the name before it
// compares.
constexpr std::pair<std::string_view, LocalModelId> kOtherSpellings[] = {
    {"qwen3_4b", LocalModelId::Qwen3},
    {"gemma3n_e4b", LocalModelId::Gemma3n},
    {"llama31_8b", LocalModelId::Llama31},
    {"llama3.1-8b", LocalModelId::Llama31},
    {"magistral_small_24b", LocalModelId::MagistralSmall},
};

std::optional<std::string> variable_or_setting(Database& db, const char* variable,
                                               std::string_view key) {
  if (auto value = platform::environment_variable(variable)) return value;
  // A failed read counts as an absent setting here, whereas load passes on the failures of the
  // settings it reads itself.
  return db.get_setting(key).value_or(std::nullopt);
}

}  // namespace

std::optional<LocalModelId> parse_local_model(std::string_view name) {
  const std::string lower = text::to_lower(name);
  for (const auto& [spelling, model] : kOtherSpellings) {
    if (lower == spelling) return model;
  }
  return from_name<LocalModelId>(lower);
}

Result<AiConfig> AiConfig::load(Database& db) {
  AiConfig config;
  const std::string kind = TRY(db.get_setting(kProviderSetting)).value_or("");
  // A name that matches no provider becomes None, for which is_configured() is false.
  config.provider = from_name<AiProviderKind>(text::to_lower(kind)).value_or(AiProviderKind::None);
  config.api_key = variable_or_setting(db, "AI_API_KEY", kApiKeySetting);
  config.api_url = variable_or_setting(db, "AI_API_URL", kApiUrlSetting);
  config.api_endpoint = variable_or_setting(db, "AI_API_ENDPOINT", kEndpointSetting);
  config.model = TRY(db.get_setting(kModelSetting));
  config.local_model = parse_local_model(TRY(db.get_setting(kLocalModelSetting)).value_or(""));
  return config;
}

Result<void> AiConfig::save(Database& db) const {
  // The provider is written in every case, even as "none". The first write that fails ends the
  // function, so the fields after it are not written.
  TRY(db.set_setting(kProviderSetting, name_of(provider)));
  if (api_key) TRY(db.set_setting(kApiKeySetting, *api_key));
  if (api_url) TRY(db.set_setting(kApiUrlSetting, *api_url));
  if (api_endpoint) TRY(db.set_setting(kEndpointSetting, *api_endpoint));
  if (model) TRY(db.set_setting(kModelSetting, *model));
  if (local_model) TRY(db.set_setting(kLocalModelSetting, name_of(*local_model)));
  return {};
}

Result<void> AiConfig::clear(Database& db) {
  Result<void> outcome;
  for (const std::string_view key : {kProviderSetting, kApiKeySetting, kApiUrlSetting,
                                     kEndpointSetting, kModelSetting, kLocalModelSetting}) {
    Result<void> deleted = db.delete_setting(key);
    // Once a deletion has failed, `outcome` is no longer replaced, so the loop carries on through
    // the other keys and still reports the first failure.
    if (outcome) outcome = std::move(deleted);
  }
  return outcome;
}

}  // namespace kinfolio::cli::ai
