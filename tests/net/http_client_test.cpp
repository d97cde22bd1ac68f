/*
 * Sends requests to small servers on loopback and checks both the result of `fetch` and what the
 * server received. Handlers return raw bytes, so they can also give answers that are cut short or
 * no HTTP at all. Where a request must not go out, the server's list of received requests has to
 * stay empty. Form encoding is checked without a server.
 */
#include "net/http_client.h"

#include <future>

#include "support/fake_server.h"
#include "support/home.h"

namespace kinfolio::net {
namespace {

using test::error_of;
using test::FakeServer;
using test::must;
using testing::HasSubstr;

FakeServer::Handler answer_with(std::string bytes) {
  return [bytes = std::move(bytes)](const test::Received&) { return bytes; };
}

class HttpClient : public test::HomeTest {};

TEST_F(HttpClient, PostsALargeBinaryBodyAtOnceAndReportsAnyStatus) {
  const FakeServer server(answer_with(test::http_answer(401, "no")));
  // Two MiB of NUL bytes followed by text reveal a body that was cut at the first NUL or not sent
  // to its end.
  const std::string body = std::string(2 << 20, '\0') + "end";
  const ClientResponse response =
      must(fetch({.url = server.url() + "/a?b=c", .headers = {{"X-Note", "hi"}}, .body = body}));
  EXPECT_EQ(response.status_text(), "401 Unauthorized");
  EXPECT_EQ(response.body, "no");

  const test::Received request = server.received().at(0);
  EXPECT_EQ(request.method + " " + request.target, "POST /a?b=c");
  EXPECT_EQ(request.headers.at("x-note"), "hi");
  // An `Expect: 100-continue` header would make the client wait for the server's consent before
  // sending the body.
  EXPECT_FALSE(request.headers.contains("expect"));
  // Comparing inside EXPECT_TRUE keeps a failure from printing both bodies.
  EXPECT_TRUE(request.body == body);
}

TEST_F(HttpClient, FollowsNoRedirectAndTakesNoProxyToLoopback) {
  const FakeServer elsewhere(answer_with(test::http_answer(200, "")));
  const FakeServer server(answer_with("HTTP/1.1 302 Found\r\nLocation: " + elsewhere.url() +
                                      "\r\nContent-Length: 0\r\n\r\n"));
  // One server is both the proxy and the redirect target, so its empty list proves both points.
  // The exemption variables are unset so that they cannot be what keeps the proxy out.
  home.set_env("http_proxy", elsewhere.url());
  home.set_env("no_proxy", std::nullopt);
  home.set_env("NO_PROXY", std::nullopt);
  EXPECT_EQ(must(fetch({.url = server.url()})).status, 302);
  EXPECT_EQ(server.received().at(0).method, "GET");
  EXPECT_TRUE(elsewhere.received().empty());
}

TEST_F(HttpClient, RefusesOtherProtocolsAndBrokenHeadersBeforeSending) {
  const FakeServer server(answer_with(test::http_answer(200, "")));
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  // The URL with a NUL inside would look valid if it were read as a C string.
  for (const std::string& url : {"file://" + home.write("note", "x").string(), "gopher://" + host,
                                 host, server.url() + '\0' + "/more", std::string()}) {
    EXPECT_EQ(error_of(fetch({.url = url})), "Not a valid HTTP or HTTPS address") << url;
  }
  // A line break in the value would start a header of its own. The error names the header but not
  // its value.
  EXPECT_EQ(error_of(fetch({.url = server.url(), .headers = {{"X-Key", "secret\r\nX-Evil: 1"}}})),
            "Invalid value for the header X-Key");
  EXPECT_TRUE(server.received().empty());
}

TEST_F(HttpClient, FailsOnAnswersThatAreTooLargeCutShortOrNoHttp) {
  // One byte more than 16 MiB.
  const FakeServer huge(answer_with(test::http_answer(200, std::string((16 << 20) + 1, 'x'))));
  EXPECT_THAT(error_of(fetch({.url = huge.url()})), HasSubstr("too large"));
  // The first answer promises 9 bytes and delivers 3.
  for (const char* bytes : {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", "nonsense", ""}) {
    const FakeServer server(answer_with(bytes));
    EXPECT_FALSE(fetch({.url = server.url()})) << bytes;
  }
}

TEST_F(HttpClient, GivesUpOnAServerThatDoesNotAnswer) {
  std::promise<void> gave_up;
  const FakeServer server([signal = gave_up.get_future().share()](const test::Received&) {
    signal.wait();
    return test::http_answer(200, "late");
  });
  EXPECT_FALSE(fetch({.url = server.url(), .timeout = std::chrono::milliseconds(100)}));
  // Releases the handler, which would otherwise stay blocked in `wait`.
  gave_up.set_value();
}

TEST(FormEncoding, CarriesAnyTextAndReadsSloppyInput) {
  const Fields fields = {{"a b", "1+1=2&é/"}, {"empty", ""}};
  EXPECT_EQ(encode_form(fields), "a+b=1%2B1%3D2%26%C3%A9%2F&empty=");
  EXPECT_EQ(decode_form(encode_form(fields)), fields);
  // Broken escapes such as `%zz` stay as they are, `%2f` is decoded, and only the first `=`
  // separates name from value. The byte FF is not valid UTF-8 and becomes U+FFFD.
  EXPECT_EQ(decode_form("&flag&x=%zz%4%2f=%&y=%ff"),
            (Fields{{"flag", ""}, {"x", "%zz%4/=%"}, {"y", "\uFFFD"}}));
}

}  // namespace
}  // namespace kinfolio::net
