/*
 * Sends a conversation to a chat-completions service and decodes the reply. create settles the
 * URL, key and model once; complete then makes one request per call and keeps nothing between
 * calls.
 */
#include "cli/ai/remote.h"

#include "cli/ai/wire.h"
#include "net/http_client.h"

namespace kinfolio::cli::ai {
namespace {

constexpr std::chrono::seconds kTimeout{60};

}  // namespace

Result<RemoteProvider> RemoteProvider::create(const AiConfig& config) {
  if (!config.api_key) return fail("API key not configured");
  RemoteProvider provider;
  // The two parts are joined as they stand, with no slash added.
  provider.url_ =
      config.api_url.value_or(kDefaultApiUrl) + config.api_endpoint.value_or(kDefaultEndpoint);
  provider.api_key_ = *config.api_key;
  provider.model_ = config.model.value_or(kDefaultModel);
  return provider;
}

Result<CompletionResult> RemoteProvider::complete(const std::vector<ChatMessage>& messages,
                                                  const std::vector<AiTool>& tools) const {
  const net::ClientRequest request{
      .url = url_,
      .headers = {{"Authorization", "Bearer " + api_key_}, {"Content-Type", "application/json"}},
      .body = write_completion_request(model_, messages, tools),
      .timeout = kTimeout};
  const net::ClientResponse response = TRY(net::fetch(request));
  if (!response.is_success()) {
    // The body goes into the message because services explain a refusal there.
    return fail("API error {}: {}", response.status_text(), response.body);
  }
  return read_completion_response(response.body);
}

}  // namespace kinfolio::cli::ai
