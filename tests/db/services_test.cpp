/*
 * Checks the store's settings, tokens, tutorials, API keys, message queue, allowlists and content
 * filters. The fixture inserts one API key, to which the queue and allowlist entries of the tests
 * belong. Tests write through the store, in places damage rows with raw SQL or the file with raw
 * bytes, and read back through the store. They pin down the order of each list and what a reader
 * gets when stored data cannot be understood.
 */
#include <fstream>

#include "base/text.h"

#include "support/home.h"

namespace kinfolio {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class StoreServices : public test::HomeTest {
 protected:
  // Must come before any queue entry, which refers to this key. The body can use store because all
  // members are initialised before it runs.
  StoreServices() { must(store.insert_api_key("key", "Agent", "hash", "prefix")); }

  void enqueue(const std::string& id, const std::string& priority = "normal") {
    must(store.insert_queue_entry({.id = id, .api_key_id = "key", .priority = priority}));
  }

  std::vector<std::string> waiting() {
    std::vector<std::string> ids;
    for (const QueueEntry& entry : must(store.list_pending_queue())) ids.push_back(entry.id);
    return ids;
  }

  std::vector<std::string> history(const std::optional<std::string>& status,
                                   const std::optional<std::string>& agent, uint64_t limit) {
    std::vector<std::string> lines;
    for (const HistoryEntry& row : must(store.list_queue_history(status, agent, limit))) {
      lines.push_back(row.entry.id + " by " + row.agent_name);
    }
    return lines;
  }

  Database& store = home.db();
};

TEST_F(StoreServices, SettingsAndTokensAreReplacedAndRemoved) {
  must(store.set_setting("email_signature", "Ann"));
  // An empty value is a setting of its own, distinct from the missing one after the deletion.
  must(store.set_setting("email_signature", ""));
  EXPECT_EQ(must(store.get_setting("email_signature")), "");
  must(store.delete_setting("email_signature"));
  EXPECT_FALSE(must(store.get_setting("email_signature")));

  must(store.save_oauth_token("google", {"old@example.org", "old", "access", 1}));
  // Saving replaces the whole token, so the old access token and its expiry must not survive.
  must(store.save_oauth_token("google", {"new@example.org", "refresh"}));
  EXPECT_EQ(must(store.get_oauth_token("google")), (OAuthToken{"new@example.org", "refresh"}));
  // The refresh token stays as it is. The new expiry exceeds the 32-bit maximum of 4,294,967,295.
  must(store.update_oauth_access_token("google", "fresh", 5'000'000'000));
  EXPECT_EQ(must(store.get_oauth_token("google")),
            (OAuthToken{"new@example.org", "refresh", "fresh", 5'000'000'000}));
  must(store.delete_oauth_token("google"));
  EXPECT_FALSE(must(store.get_oauth_token("google")));
}

TEST_F(StoreServices, TutorialsComeInTurnAndThenStartOver) {
  EXPECT_EQ(must(store.find_feature_by_name("DATA")).value().feature_name, "Import Contacts");
  EXPECT_FALSE(must(store.find_feature_by_name("juggling")));
  std::vector<std::string> offered;
  // The size check ends the loop after eleven rounds if the store never reports completion; the
  // comparison below then fails instead of the test hanging.
  while (offered.size() <= 10 && !must(store.all_features_learned_once())) {
    const LearnableFeature next = must(store.get_next_to_learn()).value();
    offered.push_back(next.tutorial.title);
    must(store.mark_feature_learned(next.id));
  }
  EXPECT_THAT(offered,
              ElementsAre("Search Contacts", "Browse Results", "List All Contacts", "View Messages",
                          "Recent Contacts", "Import Contacts", "Sync Contacts", "AI Chat",
                          "Setup & Configuration", "Keyboard Shortcuts"));
  EXPECT_EQ(must(store.get_learning_stats()), (LearningStats{10, 10}));
  EXPECT_EQ(must(store.get_next_to_learn()).value().feature_name, "Search Contacts");

  home.sql(R"(UPDATE learn_something SET tutorial_json = '{"title":"T"}')");
  EXPECT_THAT(error_of(store.get_next_to_learn()),
              StartsWith("Invalid tutorial JSON: missing field"));
}

TEST_F(StoreServices, ARevokedKeyStaysRevokedEvenWithADamagedStamp) {
  EXPECT_TRUE(must(store.revoke_api_key("key")));
  EXPECT_FALSE(must(store.revoke_api_key("key")));
  // Text that is no time must still read as revoked; were it read as no stamp, the key would count
  // as valid again.
  home.sql("UPDATE api_keys SET revoked_at = 'last week'");
  const ApiKey key = must(store.find_api_key_by_hash("hash")).value();
  EXPECT_TRUE(key.revoked_at);
  EXPECT_EQ(key.rate_limit_per_hour, 10);
  EXPECT_EQ(key.rate_limit_per_day, 50);
}

TEST_F(StoreServices, TheQueueListsFlaggedThenUrgentThenOldEntriesFirst) {
  for (const char* priority : {"critical", "low", "normal", "high", "urgent"})
    enqueue(priority, priority);
  for (const char* id : {"flagged", "denied", "unreadable"}) enqueue(id, "low");
  must(store.update_queue_status("flagged", "flagged"));
  EXPECT_TRUE(must(store.claim_queue_entry("denied", "denied")));
  // A claim succeeds once, so a second decision cannot overturn the first.
  EXPECT_FALSE(must(store.claim_queue_entry("denied", "approved")));
  home.sql("UPDATE communication_queue SET priority = NULL WHERE id = 'unreadable'");

  // critical is queued first yet waits behind normal, so it has no special rank. The entry without
  // a priority is left out of the list, while asking for it by id fails.
  EXPECT_THAT(waiting(), ElementsAre("flagged", "urgent", "high", "normal", "critical", "low"));
  EXPECT_FALSE(store.get_queue_entry("unreadable"));
  const Timestamp created = must(store.get_queue_entry("denied")).value().created_at;
  // The two are denied itself and unreadable, queued after it: the bound is inclusive, and neither
  // status nor damage matters.
  EXPECT_EQ(must(store.count_queue_since("key", created)), 2);
  EXPECT_EQ(must(store.count_queue_since("other", created)), 0);
}

TEST_F(StoreServices, HistoryIsNewestFirstAndFiltered) {
  for (const char* id : {"sent", "failed", "orphan"}) enqueue(id);
  must(store.mark_queue_sent("sent"));
  must(store.mark_queue_failed("failed", "no signal"));
  // With foreign keys on, SQLite would refuse a key id that does not exist.
  home.sql(
      "PRAGMA foreign_keys = OFF; UPDATE communication_queue SET api_key_id = 'gone' WHERE id = "
      "'orphan'");

  EXPECT_THAT(history({}, {}, 2), ElementsAre("orphan by unknown", "failed by Agent"));
  // The agent filter matches part of the name in any case, the status only exactly. The limit is
  // beyond SQLite's signed 64-bit integers and must still return the row.
  EXPECT_THAT(history("sent", "GEN", UINT64_MAX), ElementsAre("sent by Agent"));
  EXPECT_THAT(history("Sent", {}, 9), IsEmpty());
  // Even an empty agent filter needs a name to match, so the orphan drops out and sent and failed
  // remain.
  EXPECT_EQ(must(store.count_queue_history({}, "")), 2);
  EXPECT_EQ(must(store.get_queue_entry("failed")).value().error_message, "no signal");
}

TEST_F(StoreServices, AnUnreadableAllowlistIsAnErrorAndNotAnEmptyList) {
  EXPECT_TRUE(must(store.insert_allowlist_entry("1", "key", "ann@example.org")));
  EXPECT_FALSE(must(store.insert_allowlist_entry("2", "key", "ann@example.org")));
  EXPECT_FALSE(must(store.delete_allowlist_entry("key", "ANN@example.org")));
  EXPECT_EQ(must(store.list_allowlist_entries("key")).size(), 1U);
  // A blob is not text, so the pattern cannot be read; an empty list would look like a key without
  // entries.
  home.sql("UPDATE api_key_allowlists SET recipient_pattern = x'00'");
  EXPECT_FALSE(store.list_allowlist_entries("key"));
}

TEST_F(StoreServices, TheDefaultFiltersListTheFlagRuleFirst) {
  std::vector<std::string> rules;
  for (const ContentFilter& filter : must(store.list_enabled_content_filters())) {
    rules.push_back(filter.action + " " + filter.description.value());
  }
  EXPECT_THAT(rules, ElementsAre(StartsWith("flag Message"), StartsWith("deny Social"),
                                 StartsWith("deny Credit"), StartsWith("deny API")));
}

TEST_F(StoreServices, DamageMetWhileReadingAListIsAnErrorAndNotAShorterList) {
  enqueue("waiting");
  must(store.insert_allowlist_entry("1", "key", "ann@example.org"));
  const std::filesystem::path file = must(Database::default_path());
  // SQLite numbers pages from 1: with pages of 4096 bytes, root page 5 starts at byte 16,384.
  for (const std::string& offset : home.rows(
           "SELECT (rootpage - 1) * page_size FROM sqlite_master, pragma_page_size WHERE name IN "
           "('api_keys', 'communication_queue', 'api_key_allowlists', 'content_filters')")) {
    // fstream opens for reading and writing without emptying the file, so only the first twelve
    // bytes of the page change. The temporary closes the file at the end of the statement.
    std::fstream(file).seekp(text::parse_integer<int>(offset).value()) << "damaged page";
  }
  // A new connection has to read the damaged pages; the open one might answer from its cache.
  Database damaged = must(Database::open());
  EXPECT_FALSE(damaged.list_api_keys());
  EXPECT_FALSE(damaged.list_pending_queue());
  EXPECT_FALSE(damaged.list_queue_history({}, {}, 9));
  EXPECT_FALSE(damaged.list_allowlist_entries("key"));
  EXPECT_FALSE(damaged.list_enabled_content_filters());
}

}  // namespace
}  // namespace kinfolio
