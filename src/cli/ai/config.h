#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/result.h"
#include "db/database.h"

namespace kinfolio::cli::ai {

inline constexpr char kDefaultApiUrl[] = "https://api.openai.com";
inline constexpr char kDefaultEndpoint[] = "/v1/chat/completions";
inline constexpr char kDefaultModel[] = "gpt-4o-mini";

enum class AiProviderKind { None, Remote };
constexpr auto names_of(AiProviderKind) { return std::array{"none", "remote"}; }

/// Only stored and loaded: nothing runs a local model.
enum class LocalModelId { Qwen3, Gemma3n, Llama31, MagistralSmall };
constexpr auto names_of(LocalModelId) {
  return std::array{"qwen3-4b", "gemma3n-e4b", "llama31-8b", "magistral-small-24b"};
}
/// A name or one of its other spellings, in any letter case.
std::optional<LocalModelId> parse_local_model(std::string_view name);

/// The settings of the AI connection. An empty text is a value like any other.
struct AiConfig {
  AiProviderKind provider = AiProviderKind::None;
  std::optional<std::string> api_key;
  std::optional<std::string> api_url;
  std::optional<std::string> api_endpoint;
  std::optional<std::string> model;
  std::optional<LocalModelId> local_model;

  /// AI_API_KEY, AI_API_URL and AI_API_ENDPOINT take precedence over what is stored.
  static Result<AiConfig> load(Database& db);
  /// An absent field leaves its stored value as it is.
  Result<void> save(Database& db) const;
  /// Removes every setting that can be removed, and tells of the first that could not.
  static Result<void> clear(Database& db);

  bool is_configured() const { return provider == AiProviderKind::Remote && api_key; }

  bool operator==(const AiConfig&) const = default;
};

}  // namespace kinfolio::cli::ai
