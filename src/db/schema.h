/*
 * Holds the SQL that creates the tables and their indexes, as text constants for other code to
 * run. Most tables hang off `persons` or `api_keys` through foreign keys, whose ON DELETE rules
 * decide what disappears with a parent row. SQLite applies those rules only on connections where
 * foreign keys are switched on. The CREATE statements use IF NOT EXISTS, so running them again
 * does no harm, but it does not bring an existing table up to date either.
 */
#pragma once

/// The tables as they were first created. Stored files depend on these texts: a change to the
/// schema is a new step in `migrations.cpp`, which also holds the columns that were added later.
namespace kinfolio::db::schema {

// Only the column definitions: the code that uses them must supply the CREATE TABLE around them
// and the table's name. `checkin_date` and `ai_contact_allowed` are not among them, yet
// `select_persons` reads both, so they must be added before persons can be queried. The table has
// to keep SQLite's implicit `rowid`, by which `person_order` settles ties; making it WITHOUT ROWID
// would break those queries.
inline constexpr const char* kFirstPersonColumns = R"(
  id TEXT PRIMARY KEY,
  name_given TEXT,
  name_family TEXT,
  name_middle TEXT,
  name_prefix TEXT,
  name_suffix TEXT,
  name_nickname TEXT,
  preferred_name TEXT,
  display_name TEXT,
  sort_name TEXT,
  search_name TEXT,
  name_order TEXT NOT NULL DEFAULT 'western',
  person_type TEXT NOT NULL DEFAULT 'personal',
  notes TEXT,
  is_active INTEGER NOT NULL DEFAULT 1,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  is_dirty INTEGER NOT NULL DEFAULT 0,
  external_ids TEXT
)";

// These statements name `persons`, so the table must exist before they run. The index on
// `sort_name` suits the default order of the person lists.
inline constexpr const char* kPersonIndexes = R"(
CREATE INDEX IF NOT EXISTS idx_person_search ON persons(search_name);
CREATE INDEX IF NOT EXISTS idx_person_sort ON persons(sort_name);
CREATE INDEX IF NOT EXISTS idx_person_active ON persons(is_active);
)";

// Deleting a person also deletes their rows in the tables that refer to `persons` here. Deleting
// an organization or a tag removes its links but not the persons linked. A person can be linked to
// an organization or a tag only once, so a second role at the same organization has to change the
// existing link. E-mail addresses are indexed but not unique, which lets two persons share one.
// `is_primary` has no constraint either, so keeping a single primary row per person is up to the
// code that writes them.
inline constexpr const char* kContactTables = R"(
CREATE TABLE IF NOT EXISTS schema_version (
  id INTEGER PRIMARY KEY,
  version INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS emails (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL,
  email_address TEXT NOT NULL,
  email_type TEXT,
  is_primary INTEGER NOT NULL DEFAULT 0,
  FOREIGN KEY (person_id) REFERENCES persons(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS phones (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL,
  phone_number TEXT NOT NULL,
  phone_type TEXT,
  is_primary INTEGER NOT NULL DEFAULT 0,
  FOREIGN KEY (person_id) REFERENCES persons(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS addresses (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL,
  street TEXT,
  street2 TEXT,
  city TEXT,
  state TEXT,
  postal_code TEXT,
  country TEXT,
  address_type TEXT,
  is_primary INTEGER NOT NULL DEFAULT 0,
  FOREIGN KEY (person_id) REFERENCES persons(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS organizations (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  org_type TEXT,
  industry TEXT,
  website TEXT,
  city TEXT,
  state TEXT,
  country TEXT
);
CREATE TABLE IF NOT EXISTS person_organizations (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL,
  organization_id TEXT NOT NULL,
  title TEXT,
  department TEXT,
  relationship_type TEXT NOT NULL DEFAULT 'employee',
  start_date TEXT,
  end_date TEXT,
  is_current INTEGER NOT NULL DEFAULT 1,
  is_primary INTEGER NOT NULL DEFAULT 0,
  FOREIGN KEY (person_id) REFERENCES persons(id) ON DELETE CASCADE,
  FOREIGN KEY (organization_id) REFERENCES organizations(id) ON DELETE CASCADE,
  UNIQUE(person_id, organization_id)
);
CREATE TABLE IF NOT EXISTS tags (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  color TEXT
);
CREATE TABLE IF NOT EXISTS person_tags (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL,
  tag_id TEXT NOT NULL,
  added_at TEXT NOT NULL,
  FOREIGN KEY (person_id) REFERENCES persons(id) ON DELETE CASCADE,
  FOREIGN KEY (tag_id) REFERENCES tags(id) ON DELETE CASCADE,
  UNIQUE(person_id, tag_id)
);
CREATE TABLE IF NOT EXISTS special_dates (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL,
  date TEXT NOT NULL,
  date_type TEXT NOT NULL,
  label TEXT,
  year_known INTEGER NOT NULL DEFAULT 1,
  FOREIGN KEY (person_id) REFERENCES persons(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS notes (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL,
  content TEXT NOT NULL,
  note_type TEXT,
  is_pinned INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  FOREIGN KEY (person_id) REFERENCES persons(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS interactions (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL,
  interaction_type TEXT NOT NULL,
  occurred_at TEXT NOT NULL,
  summary TEXT,
  notes TEXT,
  sentiment TEXT,
  FOREIGN KEY (person_id) REFERENCES persons(id) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS idx_email_person ON emails(person_id);
CREATE INDEX IF NOT EXISTS idx_email_person_primary ON emails(person_id, is_primary);
CREATE INDEX IF NOT EXISTS idx_email_address ON emails(email_address);
CREATE INDEX IF NOT EXISTS idx_phone_person ON phones(person_id);
CREATE INDEX IF NOT EXISTS idx_phone_person_primary ON phones(person_id, is_primary);
CREATE INDEX IF NOT EXISTS idx_address_person ON addresses(person_id);
CREATE INDEX IF NOT EXISTS idx_address_person_primary ON addresses(person_id, is_primary);
CREATE INDEX IF NOT EXISTS idx_address_city ON addresses(city);
CREATE INDEX IF NOT EXISTS idx_person_org_person ON person_organizations(person_id);
CREATE INDEX IF NOT EXISTS idx_person_org_current ON person_organizations(person_id, is_current);
CREATE INDEX IF NOT EXISTS idx_tag_name ON tags(name);
CREATE INDEX IF NOT EXISTS idx_person_tag ON person_tags(person_id);
CREATE INDEX IF NOT EXISTS idx_special_date_person ON special_dates(person_id);
CREATE INDEX IF NOT EXISTS idx_note_person ON notes(person_id);
CREATE INDEX IF NOT EXISTS idx_interaction_person ON interactions(person_id);
CREATE INDEX IF NOT EXISTS idx_interaction_date ON interactions(occurred_at);
)";

// Each key has one value, so changing a setting means updating or replacing its row. The value
// cannot be null; a setting without a value is a missing row.
inline constexpr const char* kSettings = R"(
CREATE TABLE IF NOT EXISTS app_settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)";

// The provider is the primary key, so there is one account per provider, and storing a second one
// must replace the first. The refresh token is required, while the access token and its expiry may
// be null. `expires_at` is a number but `created_at` is text, so the two cannot be compared
// directly.
inline constexpr const char* kOAuthTokens = R"(
CREATE TABLE IF NOT EXISTS oauth_tokens (
  provider TEXT PRIMARY KEY,
  email TEXT NOT NULL,
  refresh_token TEXT NOT NULL,
  access_token TEXT,
  expires_at INTEGER,
  created_at TEXT DEFAULT CURRENT_TIMESTAMP
);
)";

// A task outlives its person: deleting the person only sets `person_id` to null. Subtasks do not
// outlive their parent, and this carries on downwards: if A is the parent of B and B of C,
// deleting A removes all three. A task stored without a quadrant gets 4.
inline constexpr const char* kTasks = R"(
CREATE TABLE IF NOT EXISTS tasks (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  description TEXT,
  quadrant INTEGER NOT NULL DEFAULT 4,
  deadline TEXT,
  completed_at TEXT,
  person_id TEXT,
  parent_id TEXT,
  privacy_level TEXT NOT NULL DEFAULT 'personal',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  FOREIGN KEY (person_id) REFERENCES persons(id) ON DELETE SET NULL,
  FOREIGN KEY (parent_id) REFERENCES tasks(id) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS idx_task_quadrant ON tasks(quadrant);
CREATE INDEX IF NOT EXISTS idx_task_deadline ON tasks(deadline);
CREATE INDEX IF NOT EXISTS idx_task_completed ON tasks(completed_at);
CREATE INDEX IF NOT EXISTS idx_task_person ON tasks(person_id);
CREATE INDEX IF NOT EXISTS idx_task_parent ON tasks(parent_id);
)";

// The reference from the queue to `api_keys` has no ON DELETE rule, so with foreign keys on, a key
// that has queue entries cannot be deleted. Setting `revoked_at` marks such a key while its
// history keeps the name. Status and priority are plain text without a CHECK, so the code that
// writes them must use the exact words that the queue's queries compare with. The index on
// `created_at` serves `count_queue_since`.
inline constexpr const char* kGateway = R"(
CREATE TABLE IF NOT EXISTS api_keys (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  key_hash TEXT NOT NULL UNIQUE,
  key_prefix TEXT NOT NULL,
  created_at TEXT NOT NULL,
  last_used_at TEXT,
  revoked_at TEXT
);
CREATE TABLE IF NOT EXISTS communication_queue (
  id TEXT PRIMARY KEY,
  api_key_id TEXT NOT NULL,
  channel TEXT NOT NULL,
  recipient_address TEXT NOT NULL,
  recipient_name TEXT,
  subject TEXT,
  body TEXT NOT NULL,
  priority TEXT DEFAULT 'normal',
  status TEXT DEFAULT 'pending',
  agent_context TEXT,
  created_at TEXT NOT NULL,
  reviewed_at TEXT,
  sent_at TEXT,
  error_message TEXT,
  FOREIGN KEY (api_key_id) REFERENCES api_keys(id)
);
CREATE INDEX IF NOT EXISTS idx_queue_status ON communication_queue(status);
CREATE INDEX IF NOT EXISTS idx_queue_created ON communication_queue(created_at);
CREATE INDEX IF NOT EXISTS idx_queue_api_key ON communication_queue(api_key_id);
)";

// Kept apart from the other person indexes because `checkin_date` is not one of the first columns.
// It can run only after that column has been added: IF NOT EXISTS covers an index that is already
// there, not a missing column.
inline constexpr const char* kCheckinIndex = R"(
CREATE INDEX IF NOT EXISTS idx_person_checkin ON persons(checkin_date);
)";

// A feature has at most one row, so storing its tutorial again must update that row or the insert
// fails. `times_learned` starts at 0 and is indexed, which makes the least or most learned
// features quick to find.
inline constexpr const char* kTutorials = R"(
CREATE TABLE IF NOT EXISTS learn_something (
  id TEXT PRIMARY KEY,
  feature_name TEXT NOT NULL UNIQUE,
  category TEXT NOT NULL,
  tutorial_json TEXT NOT NULL,
  times_learned INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX IF NOT EXISTS idx_learn_times ON learn_something(times_learned);
CREATE INDEX IF NOT EXISTS idx_learn_category ON learn_something(category);
)";

// Unlike queue entries, these rows go when their key is deleted. If the key still has queue
// entries, though, the whole deletion is refused and the patterns stay as well. The unique index
// stops a key from holding the same pattern twice, while two keys may each hold it. Patterns are
// compared exactly, so two that differ only in case are two rows.
inline constexpr const char* kAllowlists = R"(
CREATE TABLE IF NOT EXISTS api_key_allowlists (
  id TEXT PRIMARY KEY,
  api_key_id TEXT NOT NULL,
  recipient_pattern TEXT NOT NULL,
  created_at TEXT NOT NULL,
  FOREIGN KEY (api_key_id) REFERENCES api_keys(id) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS idx_allowlist_api_key ON api_key_allowlists(api_key_id);
CREATE UNIQUE INDEX IF NOT EXISTS idx_allowlist_unique
  ON api_key_allowlists(api_key_id, recipient_pattern);
)";

// The CHECKs refuse any other word, and case matters: 'Regex' fails where 'regex' passes. Allowing
// a new type or action takes more than editing this text, because a table that already exists
// keeps its old CHECK. A filter stored without `enabled` is switched on.
inline constexpr const char* kContentFilters = R"(
CREATE TABLE IF NOT EXISTS content_filters (
  id TEXT PRIMARY KEY,
  pattern TEXT NOT NULL,
  pattern_type TEXT NOT NULL CHECK(pattern_type IN ('regex', 'literal')),
  action TEXT NOT NULL CHECK(action IN ('deny', 'flag')),
  description TEXT,
  enabled INTEGER NOT NULL DEFAULT 1,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_content_filter_enabled ON content_filters(enabled);
CREATE INDEX IF NOT EXISTS idx_content_filter_action ON content_filters(action);
)";

}  // namespace kinfolio::db::schema
