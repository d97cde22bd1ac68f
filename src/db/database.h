#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "db/sqlite.h"
#include "models/api_key.h"
#include "models/contact_detail.h"
#include "models/contact_handles.h"
#include "models/contact_list_row.h"
#include "models/content_filter.h"
#include "models/oauth_token.h"
#include "models/queue_entry.h"
#include "models/task.h"
#include "models/tutorial.h"

namespace kinfolio {

inline constexpr uint32_t kNoLimit = std::numeric_limits<uint32_t>::max();

enum class SortField { Name, Created, Updated };
enum class SortOrder { Ascending, Descending };
enum class Case { Ignore, Sensitive };
enum class TaskFilter { Open, All };

using IdsByText = std::unordered_map<std::string, Uuid>;
using Terms = std::vector<std::string>;
using DisplayInfoMap = std::unordered_map<Uuid, DisplayInfo>;

/// Everything that deleting a person takes from the store.
struct PersonSnapshot {
  struct TagLink {
    std::string id;
    Uuid tag_id;
    std::string added_at;
  };

  /// With its type and time as stored, since reading them into an `Interaction` may lose text.
  struct StoredInteraction {
    std::string id;
    std::string interaction_type;
    std::string occurred_at;
    std::optional<std::string> summary;
    std::optional<std::string> notes;
    std::optional<std::string> sentiment;
  };

  ContactDetail detail;
  /// All of them, where `detail` has only the latest.
  std::vector<StoredInteraction> interactions;
  std::vector<TagLink> tag_links;
  std::vector<Uuid> task_ids;
};

/// The open store. Each group of operations below is one file of this folder. Finding nothing is
/// never an error, and persons are active ones unless an operation says otherwise.
class Database {
 public:
  // database.cpp
  static Result<Database> open();
  /// Creates the folder, the file and the schema as far as they are missing.
  static Result<Database> open_at(const std::filesystem::path& file);
  static Result<std::filesystem::path> default_path();
  static Result<std::filesystem::path> photos_dir();
  /// Makes the following operations one step, which happens only if it is committed.
  Result<db::Transaction> begin() { return connection_.begin(); }

  // batch.cpp
  bool in_transaction() const;
  Result<void> tune_for_bulk_writes();

  // migrations.cpp
  Result<int32_t> get_schema_version();

  // persons.cpp
  Result<void> insert_person(const Person& person);
  /// Stamps the update time.
  Result<void> update_person(const Person& person);
  Result<bool> delete_person(Uuid id);
  Result<size_t> delete_persons_batch(const std::vector<Uuid>& ids);
  Result<std::optional<Person>> get_person_by_id(Uuid id);
  Result<std::optional<Person>> get_person_by_email(std::string_view address);
  Result<std::optional<Person>> get_person_by_phone(std::string_view number);
  Result<std::optional<Person>> find_person_by_external_id(std::string_view source,
                                                           std::string_view identifier);
  Result<std::vector<Person>> list_persons(uint32_t limit, uint32_t offset);
  Result<std::vector<Person>> list_persons_sorted(uint32_t limit, uint32_t offset, SortField field,
                                                  SortOrder order);
  Result<uint32_t> count_persons();

  // details.cpp: a person's first detail of each kind becomes primary, and primary ones list first.
  Result<void> insert_email(const Email& email);
  Result<void> insert_phone(const Phone& phone);
  Result<void> insert_address(const Address& address);
  Result<void> update_email(const Email& email);
  Result<void> update_phone(const Phone& phone);
  Result<void> update_address(const Address& address);
  Result<void> delete_email(Uuid id);
  Result<void> delete_phone(Uuid id);
  Result<std::vector<Email>> get_emails_for_person(Uuid person_id);
  Result<std::vector<Phone>> get_phones_for_person(Uuid person_id);
  Result<std::vector<Address>> get_addresses_for_person(Uuid person_id);
  Result<size_t> delete_emails_for_person(Uuid person_id);
  Result<size_t> delete_phones_for_person(Uuid person_id);
  Result<size_t> delete_addresses_for_person(Uuid person_id);

  // organizations.cpp
  Result<void> insert_organization(const Organization& organization);
  Result<std::optional<Organization>> get_organization_by_name(std::string_view name);
  Result<Organization> get_or_create_organization(std::string_view name);
  Result<std::vector<Organization>> search_organizations_by_name(
      std::string_view name, const std::optional<std::string>& city,
      const std::optional<std::string>& state);
  Result<void> insert_person_organization(const PersonOrganization& link);
  Result<void> update_person_organization(const PersonOrganization& link);
  Result<void> delete_person_organization(Uuid link_id);
  Result<std::vector<Affiliation>> get_organizations_for_person(Uuid person_id);

  // settings.cpp
  Result<std::optional<std::string>> get_setting(std::string_view key);
  Result<void> set_setting(std::string_view key, std::string_view value);
  Result<void> delete_setting(std::string_view key);
  Result<std::optional<OAuthToken>> get_oauth_token(std::string_view provider);
  Result<void> save_oauth_token(std::string_view provider, const OAuthToken& token);
  Result<void> update_oauth_access_token(std::string_view provider, std::string_view access_token,
                                         int64_t expires_at);
  Result<void> delete_oauth_token(std::string_view provider);

  // contact_detail.cpp
  Result<std::optional<ContactDetail>> get_contact_detail(Uuid person_id);
  Result<std::vector<Note>> get_notes_for_person(Uuid person_id);
  Result<std::vector<SpecialDate>> get_special_dates_for_person(Uuid person_id);
  Result<std::vector<Interaction>> get_interactions_for_person(Uuid person_id, uint32_t limit);
  Result<void> insert_note(const Note& note);
  Result<void> insert_special_date(const SpecialDate& date);

  // snapshots.cpp: each of these happens whole or not at all.
  /// Deletes a person and gives what `restore_person` needs; absent when they were gone already.
  Result<std::optional<PersonSnapshot>> take_person(Uuid id);
  Result<void> restore_person(const PersonSnapshot& snapshot);

  // tags.cpp: these include inactive persons.
  Result<std::vector<Tag>> list_tags();
  Result<Tag> get_or_create_tag(std::string_view name);
  Result<void> insert_tag(const Tag& tag);
  Result<void> add_tag_to_person(Uuid person_id, Uuid tag_id);
  Result<std::vector<Tag>> get_tags_for_person(Uuid person_id);
  Result<std::vector<Person>> get_persons_by_tag(std::string_view name);
  Result<uint32_t> count_persons_by_tag(std::string_view name);
  Result<uint32_t> tag_persons_by_type(PersonType type, std::string_view name);
  Result<uint32_t> delete_persons_by_tag(std::string_view name);
  Result<bool> delete_tag(std::string_view name);

  // tasks.cpp
  Result<void> insert_task(const Task& task);
  Result<void> update_task(const Task& task);
  Result<bool> complete_task(Uuid id);
  Result<bool> uncomplete_task(Uuid id);
  Result<bool> delete_task(Uuid id);
  Result<std::vector<Task>> list_tasks(TaskFilter filter);
  Result<std::vector<Task>> list_tasks_by_deadline(TaskFilter filter);
  Result<std::vector<Task>> get_tasks_for_person(Uuid person_id);
  Result<std::vector<Task>> get_pending_tasks_for_person(Uuid person_id, uint32_t limit);
  Result<std::vector<Task>> get_unlinked_pending_tasks();
  Result<uint32_t> count_pending_tasks();
  Result<uint32_t> count_completed_tasks();

  // checkins.cpp
  Result<std::vector<Person>> get_all_checkins();
  /// Those before the local midnight that follows `now`.
  Result<std::vector<Person>> get_checkins_due(Timestamp now);
  Result<void> set_checkin_date(Uuid person_id, Timestamp when);
  Result<void> clear_checkin_date(Uuid person_id);

  // search.cpp: every term must match, as a substring. Results are in the order of the sort name.
  Result<std::vector<Person>> search_persons_multi(const Terms& terms, Case match, uint32_t limit);
  Result<std::vector<Person>> search_persons_natural(const Terms& general, const Terms& location,
                                                     const Terms& organization, Case match,
                                                     uint32_t limit);
  Result<std::vector<Person>> search_persons_by_field(const Terms& terms, std::string_view field,
                                                      Case match, uint32_t limit);
  Result<std::vector<Person>> find_persons_missing_email(uint32_t limit);
  Result<std::vector<Person>> find_persons_missing_phone(uint32_t limit);
  Result<std::vector<Person>> find_persons_missing_both(uint32_t limit);

  // contact_rows.cpp
  Result<std::vector<ContactListRow>> list_contact_rows(uint32_t limit, uint32_t offset,
                                                        SortField field, SortOrder order);
  Result<std::optional<ContactListRow>> get_contact_row(Uuid person_id);
  Result<DisplayInfoMap> get_display_info_for_persons(const std::vector<Uuid>& ids);

  // contact_handles.cpp
  /// All persons in the order of the sort name. Unreadable numbers and addresses are left out.
  Result<std::vector<ContactHandles>> list_contact_handles();

  // id_maps.cpp: one read in place of many lookups that no index serves.
  /// Persons by the identifier that `source` has for them.
  Result<IdsByText> map_external_ids(std::string_view source);
  Result<IdsByText> map_organization_names();

  // learn.cpp
  Result<std::optional<LearnableFeature>> get_next_to_learn();
  Result<std::optional<LearnableFeature>> find_feature_by_name(std::string_view query);
  Result<void> mark_feature_learned(std::string_view id);
  Result<LearningStats> get_learning_stats();
  Result<bool> all_features_learned_once();

  // api_keys.cpp
  Result<void> insert_api_key(std::string_view id, std::string_view name, std::string_view key_hash,
                              std::string_view key_prefix);
  Result<std::vector<ApiKey>> list_api_keys();
  Result<std::optional<ApiKey>> find_api_key_by_hash(std::string_view key_hash);
  Result<void> touch_api_key(std::string_view id);
  Result<bool> revoke_api_key(std::string_view id);
  Result<std::optional<std::string>> get_api_key_webhook(std::string_view id);
  Result<bool> set_api_key_webhook(std::string_view id, const std::optional<std::string>& url);
  Result<bool> insert_allowlist_entry(std::string_view id, std::string_view api_key_id,
                                      std::string_view pattern);
  Result<bool> delete_allowlist_entry(std::string_view api_key_id, std::string_view pattern);
  /// An unreadable row is an error: a list cut short to nothing would allow every recipient.
  Result<std::vector<AllowlistEntry>> list_allowlist_entries(std::string_view api_key_id);

  // queue.cpp
  /// Stores the entry as pending and created now, whatever its status and times say.
  Result<void> insert_queue_entry(const QueueEntry& entry);
  Result<std::optional<QueueEntry>> get_queue_entry(std::string_view id);
  Result<bool> update_queue_status(std::string_view id, std::string_view status);
  /// The same, but only while the entry is pending or flagged: of two deciders, one gets true.
  Result<bool> claim_queue_entry(std::string_view id, std::string_view status);
  Result<bool> mark_queue_sent(std::string_view id);
  Result<bool> mark_queue_failed(std::string_view id, std::string_view error_message);
  Result<int64_t> count_queue_since(std::string_view api_key_id, Timestamp since);
  Result<std::vector<QueueEntry>> list_pending_queue();
  Result<int64_t> count_pending_queue();
  Result<std::vector<HistoryEntry>> list_queue_history(const std::optional<std::string>& status,
                                                       const std::optional<std::string>& agent,
                                                       uint64_t limit);
  Result<int64_t> count_queue_history(const std::optional<std::string>& status,
                                      const std::optional<std::string>& agent);

  // consent.cpp
  /// The e-mail addresses and phone numbers, as stored, of the active persons who refuse AI
  /// contact, that match `like_pattern` (SQL LIKE, without an escape character). "%" gives all.
  Result<std::vector<std::string>> list_addresses_refusing_ai_contact(
      std::string_view like_pattern);

  // content_filters.cpp
  /// Stores the filter as enabled and created now.
  Result<void> insert_content_filter(const ContentFilter& filter);
  Result<std::vector<ContentFilter>> list_enabled_content_filters();

 private:
  explicit Database(db::Connection connection) : connection_(std::move(connection)) {}

  Result<void> migrate();
  Result<void> run_migration_steps();
  Result<void> set_schema_version(int32_t version);
  Result<void> seed_learn_something();
  Result<void> seed_content_filters();

  Result<ContactDetail> read_details_of(Person person);

  db::Connection connection_;
};

}  // namespace kinfolio
