/*
 * Times the /recent command of the chat screen against the sqlite3 shell, which reads the contact
 * tables and runs one grouping query over the messages. Of 10,000 contacts, 500 have a message and
 * a chat. One session serves all the runs, and it has to end before its peak memory can be read.
 */
#include "harness.h"

#include "support/messages_fixture.h"

namespace kinfolio::bench {
namespace {

using test::must;

constexpr size_t kContacts = 10'000;
constexpr size_t kHandles = 500;
constexpr size_t kRuns = 7;

constexpr char kFloorScript[] = R"(
SELECT * FROM persons; SELECT * FROM phones; SELECT * FROM emails;
ATTACH '{}' AS messages;
SELECT h.id, MAX(m.date) AS last_date,
  (SELECT c.service_name FROM chat c INNER JOIN chat_handle_join chj ON c.ROWID = chj.chat_id
   WHERE chj.handle_id = h.ROWID ORDER BY c.last_read_message_timestamp DESC LIMIT 1)
FROM message m INNER JOIN handle h ON m.handle_id = h.ROWID
WHERE m.date >= 0 GROUP BY h.id ORDER BY last_date DESC;
)";

void add_conversations(test::MessagesFixture& messages) {
  db::Transaction transaction = must(messages.connection().begin());
  for (size_t i = 0; i < kHandles; ++i) {
    // The step is 10,000 / 500 = 20, so the handles belong to contacts 0, 20, 40 and so on up to
    // 9,980.
    const SampleContact contact = sample_contact(i * (kContacts / kHandles));
    // Alternates, so that both phone numbers and e-mail addresses have to be matched to contacts.
    const std::string& handle = i % 2 == 0 ? contact.phone : contact.email;
    messages.add({.handle = handle, .text = "See you soon"});
    messages.add_chat(handle, "iMessage");
  }
  must(transaction.commit());
}

Measurement time_recent(const test::Home& home) {
  test::Terminal screen = home.open_menu("Chat");
  const std::string totals = fmt::format("{} contacts. /browse", kHandles);
  // The old totals must be gone before the next run, or its await could be met by the previous
  // answer.
  const auto clear = [&] { screen.type("/clear\r").await("kinfolio chat").await_gone(totals); };
  screen.await("kinfolio chat");
  Measurement figure = time_function([&] { screen.type("/recent\r").await(totals); },
                                     {.count = kRuns, .prepare = clear});
  // The system adds a child to the usage of ended children only after it has been waited for.
  screen.type("/quit\r").await_exit();
  figure.peak_megabytes = peak_megabytes_of_ended_children();
  return figure;
}

void measure_chat() {
  test::Home home;
  fill_store(home.db(), kContacts);
  test::MessagesFixture messages(home.path());
  add_conversations(messages);
  const Measurement figure = time_recent(home);
  const Measurement floor = time_sqlite(
      store_file(), fmt::format(kFloorScript, messages.file().string()), {.count = kRuns});
  report({"/recent, 10,000 contacts, 500 handles / sqlite3", figure, floor, 3, 128});
}

const Group group("chat", measure_chat);

}  // namespace
}  // namespace kinfolio::bench
