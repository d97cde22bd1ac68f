#include "base/crypto.h"
#include "base/json_record.h"
#include "base/text.h"
#include "base/time.h"
#include "base/uuid.h"
#include "support/home.h"

namespace kinfolio {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;

TEST(Text, CountsAndCutsCharactersNotBytes) {
  EXPECT_EQ(text::to_lower("ÉVRY İ"), "évry i̇");
  EXPECT_EQ(text::trim("\u00a0 é\u2003\n"), "é");
  EXPECT_THAT(text::split_words(" a\u2003bé\tc "), ElementsAre("a", "bé", "c"));
  EXPECT_THAT(text::split_lines("a\r\n\nb\r\n"), ElementsAre("a", "", "b"));
  EXPECT_EQ(text::ellipsize("éééééé", 4, "…"), "ééé…");
  EXPECT_EQ(text::ellipsize("éééé", 4, "…"), "éééé");
  EXPECT_EQ(text::ellipsize("abc", 0, "…"), "");
  EXPECT_EQ(text::pad_right("日é", 4), "日é  ");
  EXPECT_EQ(text::to_valid_utf8("a\xff\xc3"), "a\uFFFD\uFFFD");
}

TEST(Text, ReadsOnlyWholeIntegersInRange) {
  EXPECT_EQ(text::parse_integer<uint16_t>("+65535"), 65535);
  for (const char* bad : {"", "+", "65536", "-1", "+-1", "++1", " 1", "1x"}) {
    EXPECT_EQ(text::parse_integer<uint16_t>(bad), std::nullopt) << bad;
  }
}

TEST(Time, ReadsAnyOffsetAndWritesTheStoredForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"2024-02-29T23:59:59Z", "2024-02-29T23:59:59+00:00"},
      {"2024-03-01T01:00:00.5+02:00", "2024-02-29T23:00:00.500+00:00"},
      {"1969-12-31 19:00:00.000120-04:30", "1969-12-31T23:30:00.000120+00:00"},
      {"9999-12-31T23:59:59.0000000019+00:00", "9999-12-31T23:59:59.000000001+00:00"}};
  for (const auto& [given, stored] : cases) {
    EXPECT_EQ(Timestamp::parse(given).value().to_string(), stored);
  }
  for (const char* bad : {"", "2023-02-29T00:00:00Z", "2024-01-01T24:00:00Z", "2024-01-01 00:00:00",
                          "2024-01-01T00:00:00.Z", "2024-01-01T00:00:00+1"}) {
    EXPECT_FALSE(Timestamp::parse(bad)) << bad;
  }
}

TEST(Time, AddsDaysWithinTheCalendar) {
  const Date date{2023, 12, 31};
  EXPECT_EQ(date.plus_days(60).value().to_string(), "2024-02-29");
  EXPECT_FALSE(date.plus_days(9999999999999));
}

TEST(Time, KnowsWhereLocalClocksSkipAndRepeat) {
  test::Home home;
  home.set_env("TZ", "EST5EDT,M3.2.0,M11.1.0");
  EXPECT_FALSE(resolve_local({{2024, 3, 10}, 2, 30}));
  const LocalInstants twice = resolve_local({{2024, 11, 3}, 1, 30}).value();
  EXPECT_EQ(twice.earliest.to_string(), "2024-11-03T05:30:00+00:00");
  EXPECT_EQ(twice.latest.to_string(), "2024-11-03T06:30:00+00:00");
  const LocalInstants once = resolve_local({{2024, 3, 10}, 9}).value();
  EXPECT_EQ(once.earliest.to_string(), "2024-03-10T13:00:00+00:00");
  EXPECT_EQ(once.latest, once.earliest);
}

TEST(Uuids, ReadEveryStandardForm) {
  const std::string text = "67e55044-10b1-426f-9247-bb680e5fe0c8";
  for (const std::string& form : {text, "{" + text + "}", "urn:uuid:" + text,
                                  std::string("67E5504410B1426F9247BB680E5FE0C8")}) {
    EXPECT_EQ(Uuid::parse(form).value().to_string(), text);
  }
  EXPECT_FALSE(Uuid::parse("67e55044-10b1-426f-9247_bb680e5fe0c8"));
  EXPECT_THAT(Uuid::random().to_string(),
              testing::MatchesRegex(".{8}-.{4}-4.{3}-[89ab].{3}-.{12}"));
}

TEST(Crypto, MatchesThePublishedVectors) {
  EXPECT_EQ(crypto::to_hex(crypto::sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(crypto::to_hex(crypto::hmac_sha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(crypto::to_base64("\xfb\xff"), "+/8=");
  EXPECT_EQ(crypto::to_base64url("\xfb\xff"), "-_8");
}

enum class Size { Small, Medium, Large };
constexpr auto names_of(Size) { return std::array{"s", "m", "l"}; }

struct Order {
  std::string item;
  Size size = Size::Medium;
  std::optional<std::string> note;
};

Result<void> read(const json::Value& value, Order& order) {
  return json::read_record(value, "Order",
                           {json::required("item", order.item), json::optional("size", order.size),
                            json::optional("note", order.note)});
}

TEST(Json, ReadsRecordsStrictlyAndSaysWhere) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"item":"a","x":1,"x":[2],"note":null})", "(no error)"},
      {R"(["a","l",null])", "(no error)"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"{\n}", "missing field `item` at line 2 column 1"},
      {R"({"item":"a","item":"b"})", "duplicate field `item` at line 1 column 18"},
      {R"({"size":"S"})", "unknown variant `S`, expected one of `s`, `m`, `l` at line 1 column 11"},
      {R"({"item":12})", "invalid type: integer `12`, expected a string at line 1 column 10"},
      {"null", "invalid type: null, expected struct Order at line 1 column 4"},
      {"[]", "invalid length 0, expected struct Order with 3 elements at line 1 column 2"},
      {R"({"item":"a"} x)", "trailing characters at line 1 column 14"},
      {std::string("{\"item\":\"a\"}\0x", 14), "trailing characters at line 1 column 13"},
      {"{\"item\":\"\xff\"}", "invalid syntax at line 1 column 10"},
      {std::string(100000, '['), "recursion limit exceeded at line 1 column 129"}};
  for (const auto& [text, message] : cases)
    EXPECT_EQ(error_of(json::parse_as<Order>(text)), message);
}

TEST(Json, WritesCompactlyInGivenOrSortedOrder) {
  const json::Value value =
      must(json::parse(R"({"z": [1.5, {"b": "é\n", "a": null}], "a": 1, "a": 2})"));
  EXPECT_EQ(json::write(value), R"({"z":[1.5,{"b":"é\n","a":null}],"a":2})");
  EXPECT_EQ(json::write(value, json::KeyOrder::Sorted),
            R"({"a":2,"z":[1.5,{"a":null,"b":"é\n"}]})");
}

}  // namespace
}  // namespace kinfolio
