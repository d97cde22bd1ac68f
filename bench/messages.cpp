/*
 * Times searches through 500,000 archived messages, spread evenly over 500 handles that belong to
 * stored contacts. A word without hits is timed as a whole command, with its memory. Words with
 * hits are timed up to the first page of the pager. All share one floor, a single scan of the
 * message bodies by the sqlite3 shell.
 */
#include "harness.h"
#include "support/messages_fixture.h"

namespace kinfolio::bench {
namespace {

constexpr size_t kMessages = 500'000;
constexpr size_t kHandles = 500;
constexpr size_t kContacts = 10'000;
// Shares no factor with the 500 handles, so the rare word moves on to another handle each time:
// message 499 is of handle 499, message 998 of handle 498. Its 1,003 hits thus reach every handle.
constexpr size_t kMessagesPerRareWord = 499;

void fill_messages(test::MessagesFixture& messages) {
  std::vector<std::string> handles;
  for (size_t i = 0; i < kHandles; ++i) {
    const SampleContact contact = sample_contact(i * (kContacts / kHandles));
    handles.push_back(i % 2 == 0 ? contact.phone : contact.email);
  }
  const Timestamp start = Timestamp::from_utc({.date = {2020, 1, 1}});
  db::Transaction all = test::must(messages.connection().begin());
  for (size_t i = 0; i < kMessages; ++i) {
    messages.add({.handle = handles[i % kHandles],
                  .text = fmt::format("Shall we meet at {} for {}? {}", i,
                                      i % kMessagesPerRareWord == 0 ? "Kayaking" : "lunch",
                                      i % 4 == 0 ? "It’s on me 🙂" : "Let me know soon"),
                  .date = start.plus_seconds(static_cast<int64_t>(i) * 60),
                  .is_archived = true});
  }
  test::must(all.commit());
}

void measure_messages() {
  test::Home home;
  fill_store(home.db(), kContacts);
  test::MessagesFixture messages(home.path());
  fill_messages(messages);

  const Measurement floor = time_sqlite(
      messages.file(),
      "SELECT count(*) FROM message WHERE instr(attributedBody, CAST('Kayaking' AS BLOB));");
  report(
      {"messages: 500,000 archived, no hit", time_kinfolio({"messages", "zebra"}), floor, 3, 128});
  // The first word is in about one message in 499 and the second in all of them, yet both hit all
  // 500 handles.
  for (const char* word : {"kayaking", "meet"}) {
    const Measurement to_pager = time_function([&] {
      home.start({"messages", word}).await("1 of 500");
    });
    report({fmt::format("messages: '{}', 500 handles named", word), to_pager, floor, 3});
  }
}

const Group group("messages", measure_messages);

}  // namespace
}  // namespace kinfolio::bench
