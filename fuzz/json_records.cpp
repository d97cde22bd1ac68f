
/*
 * Reads the input as several record types and as a plain value. Three of the record results are
 * dropped, since those reads only have to finish without a crash.
 */
#include "base/json_record.h"
#include "base/text.h"
#include "cli/bridge/types.h"
#include "cli/gateway/types.h"
#include "fuzzer.h"

namespace kinfolio {

void fuzz(std::string_view bytes) {
  const Result<cli::gateway::types::SendRequest> request =
      json::parse_as<cli::gateway::types::SendRequest>(bytes);
  // The message of a failure goes back to the agent inside JSON.
  require(text::is_valid_utf8(request ? request->body : request.error().message));
  ignore_failure(json::parse_as<cli::bridge::OutboundMessage>(bytes));
  ignore_failure(json::parse_as<cli::bridge::KillRequest>(bytes));
  ignore_failure(json::parse_as<cli::bridge::HealthAnswer>(bytes));

  const Result<json::Value> value = json::parse(bytes);
  if (!value) return;
  // Sorted writing also drops repeated keys, so the text read back is already in its final form
  // and writing it as given must reproduce it exactly.
  const std::string written = json::write(*value, json::KeyOrder::Sorted);
  const Result<json::Value> read_back = json::parse(written);
  require(read_back && json::write(*read_back) == written);
}

}  // namespace kinfolio
