#pragma once

#include <string>

#include "cli/ai/config.h"
#include "cli/ai/provider.h"

namespace kinfolio::cli::ai {

/// A chat-completions service, over HTTP or HTTPS.
class RemoteProvider : public AiProvider {
 public:
  /// Fills in the defaults for all that `config` leaves unset, except the key.
  static Result<RemoteProvider> create(const AiConfig& config);

  Result<CompletionResult> complete(const std::vector<ChatMessage>& messages,
                                    const std::vector<AiTool>& tools) const override;
  std::string_view name() const override { return "Remote API"; }
  bool is_ready() const override { return !api_key_.empty(); }

 private:
  RemoteProvider() = default;

  std::string url_;
  std::string api_key_;
  std::string model_;
};

}  // namespace kinfolio::cli::ai
