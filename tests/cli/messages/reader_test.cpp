#include "cli/messages/reader.h"

#include <random>

#include "cli/messages/messages_db.h"
#include "cli/messages/search.h"
#include "platform/typed_stream.h"
#include "support/home.h"
#include "support/messages_fixture.h"

namespace kinfolio::cli::messages::macos {
namespace {

using platform::decode_attributed_string;
using test::archive_text;
using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kAnn = "+14155550100";

Timestamp on_day(int day) { return Timestamp::from_utc({.date = {2024, 3, day}}); }

std::vector<std::string> texts(const Result<std::vector<LastMessage>>& messages) {
  std::vector<std::string> all;
  for (const LastMessage& message : must(messages)) all.push_back(message.text);
  return all;
}

TEST(TypedStream, ReadsEachFormOfTheLength) {
  for (const size_t length : {0U, 1U, 127U, 128U, 134U, 32767U, 70000U}) {
    const std::string text(length, 'x');
    EXPECT_EQ(decode_attributed_string(archive_text(text)), text) << length;
  }
  const std::string mutable_string =
      "\x04\x0Bstreamtyped\x81\xE8\x03\x84\x01@\x84\x84\x84\x19NSMutableAttributedString\x01"
      "\x84\x84\x0FNSMutableString\x01\x84\x84\x08NSString\x01\x95\x84\x01+\x05\uFFFChi\x86";
  EXPECT_EQ(decode_attributed_string(mutable_string), "\uFFFChi");
}

TEST(TypedStream, RefusesDamagedArchives) {
  const std::string whole = archive_text(std::string(200, 'x'));
  for (size_t size = 0; size <= whole.rfind('x') + 1; ++size) {
    EXPECT_EQ(decode_attributed_string(whole.substr(0, size)), std::nullopt) << size;
  }
  EXPECT_EQ(decode_attributed_string("x" + whole), std::nullopt);
  EXPECT_EQ(decode_attributed_string(archive_text("\xFF")), std::nullopt);

  std::mt19937 random(1);
  for (int round = 0; round < 5000; ++round) {
    std::string damaged = archive_text("hello");
    for (int i = 0; i < 2; ++i) damaged[random() % damaged.size()] = static_cast<char>(random());
    const std::string_view text = decode_attributed_string(damaged).value_or("");
    EXPECT_NE(damaged.find(text), std::string::npos);
  }
}

TEST(MessageHandles, PhoneNumbersAreSpelledAndCompared) {
  EXPECT_THAT(phone_handle_patterns("+1 (415) 555-0100"),
              ElementsAre("4155550100", "+14155550100", "+4155550100", "14155550100"));
  EXPECT_THAT(phone_handle_patterns("+44 7700 900123"),
              ElementsAre("447700900123", "+1447700900123", "+447700900123"));
  EXPECT_THAT(phone_handle_patterns("٤١٥"), IsEmpty());
  EXPECT_TRUE(phones_match(PhoneDigits("555-0100"), PhoneDigits(kAnn)));
  EXPECT_FALSE(phones_match(PhoneDigits("555-0101"), PhoneDigits(kAnn)));
  EXPECT_FALSE(phones_match(PhoneDigits("none"), PhoneDigits("none")));
}

TEST(MessageDates, TheSizeTellsTheUnit) {
  const std::pair<int64_t, int64_t> stored_and_seconds[] = {{0, 0},
                                                            {-5, -5},
                                                            {1'000'000'000'000, 1'000'000'000'000},
                                                            {1'000'000'000'001, 1'000'000},
                                                            {1'000'000'000'000'000, 1'000'000'000},
                                                            {1'000'000'000'000'001, 1'000'000}};
  for (const auto& [stored, seconds] : stored_and_seconds) {
    EXPECT_EQ(apple_timestamp_to_datetime(stored).unix_seconds, 978'307'200 + seconds) << stored;
  }
  const Timestamp before = Timestamp::now();
  EXPECT_GE(apple_timestamp_to_datetime(INT64_MIN), before);
}

class MessagesReader : public test::HomeTest {
 protected:
  void sql(const std::string& statements) {
    must(messages.connection().execute_script(statements));
  }

  test::MessagesFixture messages{home.path()};
};

TEST_F(MessagesReader, JoinsAPersonsHandlesAndSkipsRowsWithoutUsableText) {
  messages.add({kAnn, "by phone", on_day(1), /*is_from_me=*/true});
  messages.add(
      {.handle = "Ann@example.org", .text = "by mail", .date = on_day(2), .is_archived = true});
  messages.add({"+14155550199", "someone else", on_day(3)});
  messages.add({kAnn, "", on_day(4)});
  messages.add({kAnn, "bad date", on_day(5)});
  messages.add({kAnn, "\xFF", on_day(6)});
  sql("UPDATE message SET date = 'soon' WHERE text = 'bad date'");

  const auto all = get_messages_for_handles({"(415) 555-0100"}, {"ANN@Example.org"}, 50);
  ASSERT_THAT(texts(all), ElementsAre("by mail", "by phone"));
  EXPECT_EQ(all->front().handle, "Ann@example.org");
  EXPECT_EQ(all->back().date, on_day(1));
  EXPECT_TRUE(all->back().is_from_me);
  EXPECT_THAT(texts(get_messages_for_handles({kAnn}, {"ann@example.org"}, 4)),
              ElementsAre("by mail"));
  EXPECT_EQ(must(get_last_message_for_handles({kAnn}, {})).value().text, "by phone");
  EXPECT_FALSE(must(get_last_message_for_handles({"no digits"}, {})));
  messages.add({.handle = "Émile@example.org", .text = "accented", .date = on_day(7)});
  EXPECT_THAT(texts(get_messages_for_handles({}, {"ÉMILE@example.org"}, 1)),
              ElementsAre("accented"));
  EXPECT_THAT(texts(search_messages({"b"}, std::nullopt)), ElementsAre("by mail", "by phone"));
}

TEST_F(MessagesReader, TheChatReadLastTellsTheService) {
  EXPECT_EQ(must(detect_service_for_phone(kAnn)), MessageService::Unknown);
  const std::pair<const char*, MessageService> services[] = {
      {"SMS", MessageService::Sms},
      {"sms or iMessage", MessageService::IMessage},
      {"RCS", MessageService::Unknown}};
  int64_t last_read = 0;
  for (const auto& [name, service] : services) {
    messages.add_chat(kAnn, name, ++last_read);
    EXPECT_EQ(must(detect_service_for_phone("415 555 0100")), service) << name;
  }
  sql("UPDATE chat SET service_name = NULL");
  EXPECT_EQ(error_of(detect_service_for_phone(kAnn)), "Failed to detect service");
}

TEST_F(MessagesReader, ListsRecentHandlesNewestFirst) {
  const Timestamp now = Timestamp::now();
  const auto days_ago = [&](int days) { return now.plus_seconds(-days * kSecondsPerDay); };
  messages.add({kAnn, "a", days_ago(3)});
  messages.add({kAnn, "b", days_ago(2)});
  messages.add({"bob@example.org", "c", days_ago(1)});
  messages.add({"old@example.org", "d", days_ago(30)});
  messages.add_chat(kAnn, "SMS");

  const std::vector<RecentHandle> recent = must(get_recent_message_handles(7));
  ASSERT_EQ(recent.size(), 2U);
  EXPECT_EQ(recent[0].handle, "bob@example.org");
  EXPECT_EQ(recent[0].service, MessageService::Unknown);
  EXPECT_EQ(recent[1].service, MessageService::Sms);
  EXPECT_EQ(recent[1].last_date.unix_seconds, days_ago(2).unix_seconds);
  EXPECT_EQ(must(get_recent_message_handles(UINT32_MAX)).size(), 3U);
}

TEST_F(MessagesReader, ReadsWhatIsCommittedWhileMessagesWrites) {
  sql("PRAGMA journal_mode = WAL");
  messages.add({kAnn, "committed"});
  const db::Transaction writing = must(messages.connection().begin());
  messages.add({kAnn, "not committed"});
  EXPECT_THAT(texts(get_messages_for_handles({kAnn}, {}, 50)), ElementsAre("committed"));
  EXPECT_THAT(home.run({"messages", "not"}).out, testing::StartsWith("No messages found"));
}

TEST_F(MessagesReader, ALockedDatabaseIsEmpty) {
  messages.add({kAnn, "hello"});
  sql("BEGIN EXCLUSIVE");
  EXPECT_THAT(texts(get_messages_for_handles({kAnn}, {}, 50)), IsEmpty());
}

TEST_F(MessagesReader, AMissingOrEncryptedDatabaseIsEmpty) {
  const auto expect_empty = [] {
    EXPECT_THAT(texts(get_messages_for_handles({kAnn}, {}, 50)), IsEmpty());
    EXPECT_THAT(texts(search_messages({"hello"}, std::nullopt)), IsEmpty());
    EXPECT_THAT(must(get_recent_message_handles(7)), IsEmpty());
    EXPECT_EQ(must(detect_service_for_phone(kAnn)), MessageService::Unknown);
  };
  std::filesystem::remove(messages.file());
  expect_empty();
  EXPECT_FALSE(std::filesystem::exists(messages.file()));
  home.write("Library/Messages/chat.db", std::string(8192, '\xA7'));
  expect_empty();
}

TEST_F(MessagesReader, ADamagedDatabaseIsAnError) {
  messages.add({kAnn, "hello"});
  sql("DROP TABLE message");
  EXPECT_EQ(error_of(get_messages_for_handles({kAnn}, {}, 1)), "Failed to prepare message query");

  std::filesystem::resize_file(messages.file(), 5000);
  EXPECT_EQ(error_of(get_messages_for_handles({kAnn}, {}, 1)), "Failed to query handles");
  EXPECT_EQ(error_of(get_recent_message_handles(7)), "Failed to query recent handles");
  EXPECT_EQ(error_of(detect_service_for_phone(kAnn)), "Failed to query chat service");
  EXPECT_EQ(error_of(search_messages({"a"}, std::nullopt)), "Failed to query Messages database");
}

TEST_F(MessagesReader, TheSearchLimitCountsHitsAndKeepsTheNewest) {
  messages.add({.handle = kAnn, .text = "old needle", .date = on_day(1), .is_archived = true});
  for (const int day : {9, 2, 8, 3, 4, 5, 6, 7}) {
    messages.add({kAnn, fmt::format("hay {}", day), on_day(day), false, /*is_archived=*/true});
  }
  EXPECT_THAT(texts(search_messages({"needle"}, std::nullopt, 2)), ElementsAre("old needle"));
  EXPECT_THAT(texts(search_messages({"hay"}, std::nullopt, 2)), ElementsAre("hay 9", "hay 8"));
  EXPECT_THAT(texts(search_messages({"hay"}, Date{2024, 3, 8})), ElementsAre("hay 9", "hay 8"));
  EXPECT_THAT(texts(search_messages({"hay"}, Date{9999, 1, 1})), IsEmpty());
  EXPECT_EQ(texts(search_messages({"hay"}, Date{1, 1, 1})).size(), 8U);
}

TEST_F(MessagesReader, TheSearchNeedsEveryWordLiterallyInAnyCase) {
  for (const char* text : {"ÉTÉ 50% OFF", "été 500 off", "300 \u212A"}) messages.add({kAnn, text});
  EXPECT_EQ(texts(search_messages({"off", "été"}, std::nullopt)).size(), 2U);
  EXPECT_THAT(texts(search_messages({"off", "50%"}, std::nullopt)), ElementsAre("ÉTÉ 50% OFF"));
  EXPECT_THAT(texts(search_messages({"k"}, std::nullopt)), ElementsAre("300 \u212A"));
}

}  // namespace
}  // namespace kinfolio::cli::messages::macos
