/*
 * Carries the outcome of reading a command line to the code that acts on it. `Parsed` holds a
 * `Cli`, a text to show or a usage error. A `Cli` may hold one alternative of `Commands`, and the
 * tag, checkin, bridge and gateway records hold a further variant for their subcommand. The
 * alternative's type says which command was given, so no record needs a kind field.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// What a command line can say, as plain records. Their handlers interpret the texts.
namespace kinfolio::cli {

// With no options this stands for page 1 of 20 entries in ascending order. Because `page` and
// `limit` have defaults, their values cannot show whether they were typed, so `paged` records it.
struct ListArgs {
  uint32_t page = 1;
  uint32_t limit = 20;
  std::optional<std::string> sort;
  std::string order = "asc";
  bool all = false;
  bool review = false;
  /// Whether the page or the limit was given.
  bool paged = false;
};

/// `--tag`, which may come without a name.
struct TagOption {
  std::optional<std::string> name;
};

struct BrowseArgs {
  bool missing_email = false;
  bool missing_phone = false;
  std::optional<std::string> search;
  // Three states: nullopt means no `--tag`, a `TagOption` without a name means a bare `--tag`, and
  // one with a name means `--tag work`.
  std::optional<TagOption> tag;
};

struct SearchArgs {
  std::string query;
  bool case_sensitive = false;
  std::optional<std::string> missing;
  std::optional<std::string> field;
};

struct ShowArgs {
  std::string identifier;
};

// A field left out stays nullopt, which differs from one given as an empty text.
struct AddArgs {
  std::optional<std::string> first;
  std::optional<std::string> last;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> company;
  std::optional<std::string> title;
  std::optional<std::string> notes;
};

struct ImportArgs {
  std::optional<std::string> file;
  bool dry_run = false;
  std::optional<std::string> source;
};

struct SyncArgs {
  std::string source;
  bool dry_run = false;
};

struct MessagesArgs {
  std::string query;
  std::optional<std::string> since;
};

struct PhotoArgs {
  std::string identifier;
  std::optional<std::string> path;
  bool clear = false;
};

struct LearnArgs {
  std::optional<std::string> query;
  bool progress = false;
};

struct TagList {};
struct TagBusiness {
  std::string tag;
};
struct TagShow {
  std::string tag;
};
struct TagDeleteTagged {
  std::string tag;
};
// Same shape as `TagDeleteTagged`; only the type tells the two commands apart in the variant.
struct TagRemove {
  std::string tag;
};
using TagCommands = std::variant<TagList, TagBusiness, TagShow, TagDeleteTagged, TagRemove>;
struct TagArgs {
  TagCommands command;
};

struct CheckinList {};
struct CheckinAll {};
struct CheckinSet {
  // Both are kept as typed; the record does not check that `date` is a date.
  std::string identifier;
  std::string date;
};
struct CheckinDone {
  std::string identifier;
};
using CheckinCommands = std::variant<CheckinList, CheckinAll, CheckinSet, CheckinDone>;
struct CheckinArgs {
  CheckinCommands command;
};

struct BridgeStart {
  uint16_t port = 9800;
  bool foreground = false;
};
struct BridgeStop {};
struct BridgeStatus {};
struct BridgeConfig {
  std::optional<std::string> secret;
  std::optional<std::string> token;
  // Nullopt leaves the stored port alone. The type limits a given port to 0 to 65535.
  std::optional<uint16_t> pelagor_port;
  bool show = false;
  bool generate = false;
};
using BridgeCommands = std::variant<BridgeStart, BridgeStop, BridgeStatus, BridgeConfig>;
struct BridgeArgs {
  BridgeCommands command;
};

struct AllowlistSet {
  std::string key_id;
  std::string pattern;
};
struct AllowlistList {
  std::string key_id;
};
struct AllowlistRemove {
  std::string key_id;
  std::string pattern;
};
using AllowlistCommands = std::variant<AllowlistSet, AllowlistList, AllowlistRemove>;

struct KeysAdd {
  std::string name;
};
struct KeysList {};
struct KeysRevoke {
  std::string id;
};
// The deepest nesting: an allowlist change is a `GatewayArgs` holding `GatewayKeys`, holding
// `KeysAllowlist`, holding `AllowlistSet`.
struct KeysAllowlist {
  AllowlistCommands command;
};
struct KeysWebhook {
  std::string key_id;
  std::optional<std::string> url;
  bool remove = false;
};
using KeysCommands = std::variant<KeysAdd, KeysList, KeysRevoke, KeysAllowlist, KeysWebhook>;

struct GatewayStart {
  uint16_t port = 9810;
  bool foreground = false;
};
struct GatewayStop {};
struct GatewayStatus {};
struct GatewayApprove {};
struct GatewayHistory {
  std::optional<std::string> status;
  std::optional<std::string> agent;
  size_t limit = 50;
};
struct GatewayKeys {
  KeysCommands command;
};
using GatewayCommands = std::variant<GatewayStart, GatewayStop, GatewayStatus, GatewayApprove,
                                     GatewayHistory, GatewayKeys>;
struct GatewayArgs {
  GatewayCommands command;
};

using Commands =
    std::variant<ListArgs, BrowseArgs, SearchArgs, ShowArgs, AddArgs, ImportArgs, SyncArgs,
                 MessagesArgs, PhotoArgs, TagArgs, BridgeArgs, GatewayArgs, CheckinArgs, LearnArgs>;

/// Free words, or a command, or neither.
struct Cli {
  std::vector<std::string> query;
  std::optional<Commands> command;
};

/// The help or the version that was asked for.
struct Information {
  std::string text;
};

// Same shape as `Information` but a type of its own, so that a caller can tell a mistake from a
// request for help.
struct UsageError {
  std::string text;
};

using Parsed = std::variant<Cli, Information, UsageError>;

/// `arguments` are those after the program's name.
Parsed parse_arguments(const std::vector<std::string>& arguments);

}  // namespace kinfolio::cli
