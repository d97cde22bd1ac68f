#include "cli/bridge/server.h"

#include <gmock/gmock.h>

#include "base/text.h"

#include "support/results.h"

namespace kinfolio::cli::bridge {
namespace {

using testing::StartsWith;

constexpr const char* kAccepted = "(no error)";

net::Request signed_post(const std::string& path, const std::string& timestamp,
                         const std::string& body) {
  return {.method = "POST",
          .path = path,
          .headers = {{"x-bridge-timestamp", timestamp},
                      {"x-bridge-signature", compute_signature("secret", timestamp, body)}},
          .body = body};
}

std::string verdict(const net::Request& request, std::optional<std::string> token = std::nullopt) {
  return test::error_of(verify_request({"secret", std::move(token)}, request, Timestamp{1000}));
}

TEST(BridgeSigning, MatchesAnIndependentHmac) {
  // printf '1000.{}' | openssl dgst -sha256 -hmac secret
  EXPECT_EQ(compute_signature("secret", "1000", "{}"),
            "026360fb6284f077f1148b1ae7c62679730497810a6a0321574de01e8b009e7a");
}

TEST(BridgeSigning, TimestampMustBeANumberWithinFiveMinutes) {
  const std::string too_far = "Timestamp too far from current time (drift: 301s, max: 300s)";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"700", kAccepted},
      {"+01300", kAccepted},
      {"699", too_far},
      {"1301", too_far},
      {"18446744073709551615",
       "Timestamp too far from current time (drift: 18446744073709550615s, max: 300s)"},
      {"18446744073709551616", "Invalid timestamp format"},
      {"-1000", "Invalid timestamp format"},
      {"10e2", "Invalid timestamp format"},
      {"", "Invalid timestamp format"},
  };
  for (const auto& [timestamp, expected] : cases) {
    EXPECT_EQ(verdict(signed_post("/", timestamp, "")), expected) << timestamp;
  }
}

TEST(BridgeSigning, SignatureCoversTheTimestampAsSentAndTheBody) {
  const net::Request genuine = signed_post("/", "1000", "{}");
  std::vector<net::Request> forged(5, genuine);
  forged[0].body += " ";
  forged[1].headers["x-bridge-timestamp"] = "+1000";
  forged[2].headers["x-bridge-signature"].pop_back();
  forged[3].headers["x-bridge-signature"] = "";
  forged[4].headers["x-bridge-signature"] = compute_signature("other", "1000", "{}");
  for (const auto& request : forged) EXPECT_EQ(verdict(request), "Signature verification failed");
}

TEST(BridgeSigning, TokenIsCheckedFirstAndOnlyWhenOneIsSet) {
  EXPECT_EQ(verdict({}, ""), "Missing X-Bridge-Token header");
  EXPECT_EQ(verdict({}), "Missing X-Bridge-Timestamp header");
  EXPECT_EQ(verdict({.headers = {{"x-bridge-timestamp", "x"}}}),
            "Missing X-Bridge-Signature header");

  net::Request request = signed_post("/", "1000", "");
  request.headers["x-bridge-token"] = "tok";
  EXPECT_EQ(verdict(request), kAccepted);
  EXPECT_EQ(verdict(request, "tok"), kAccepted);
  EXPECT_EQ(verdict(request, "token"), "Invalid token");
}

TEST(BridgeRoutes, AnswerByMethodPathAndBody) {
  BridgeServer server(0, {.secret = "secret"});
  const auto answer = [&](const net::Request& request) {
    const net::Response response = server.route(request);
    return fmt::format("{} {}", static_cast<int>(response.status), response.body);
  };
  for (const char* line : {"GET /bridge/health?x", "POST /bridge/health", "GET /bridge/kill"}) {
    const auto words = text::split_words(line);
    EXPECT_EQ(answer({.method = words[0], .path = words[1]}), "404 Not Found");
  }
  EXPECT_EQ(answer({.method = "POST", .path = "/bridge/kill"}),
            R"(401 {"success":false,"error":"Missing X-Bridge-Timestamp header"})");

  const std::string now = std::to_string(Timestamp::now().unix_seconds);
  EXPECT_EQ(answer(signed_post("/bridge/kill", now, "not JSON")),
            R"(200 {"success":true,"data":null})");
  const std::vector<std::pair<std::string, std::string>> unreadable = {
      {R"({"recipient":"r"})", "missing field `id` at line 1 column 17"},
      {R"({"id":"a","id":"b"})", "duplicate field `id`"},
      {R"({"channel":"SMS"})", "unknown variant `SMS`, expected `imessage` or `sms`"},
      {R"({"reply_to":1})", "invalid type: "},
  };
  for (const auto& [body, complaint] : unreadable) {
    EXPECT_THAT(
        answer(signed_post("/bridge/outbound", now, body)),
        StartsWith(R"(400 {"success":false,"error":"Invalid message format: )" + complaint));
  }
}

TEST(BridgeEvents, ErrorsBeyondTheLimitAreOnlyCounted) {
  EventLog events;
  for (size_t i = 0; i < EventLog::kMaxErrors + 7; ++i) events.add_error("reset");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(events.print());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            text::repeat("Bridge error: reset\n", EventLog::kMaxErrors) +
                "Bridge error: 7 more not listed\n");
}

}  // namespace
}  // namespace kinfolio::cli::bridge
