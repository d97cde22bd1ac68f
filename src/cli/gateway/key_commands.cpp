/*
 * Carries out the commands that manage agents' API keys: adding, listing and revoking them, and
 * setting their allowlists and webhooks. run_keys picks the run() overload for the parsed command,
 * and the allowlist overload chooses once more among its own subcommands. Commands on an existing
 * key first resolve what the user typed against the stored keys, then work with the full id.
 * Changes are made in the database before they are reported, so a success message means that the
 * store accepted them.
 */
#include "cli/gateway/key_commands.h"

#include "base/text.h"
#include "cli/gateway/formats.h"
#include "cli/gateway/key_selection.h"
#include "cli/gateway/keys.h"
#include "cli/gateway/webhook.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::gateway {
namespace {

constexpr size_t kRuleWidth = 33;
// In bytes, the "..." of a shortened address included. show_webhook prints the address in full.
constexpr size_t kListedUrlBytes = 50;

// Any failure, be it in reading the keys or in finding the one meant, is returned and ends the
// calling command.
Result<ApiKey> select_key(Database& db, std::string_view selector) {
  return find_key_by_prefix(TRY(db.list_api_keys()), selector);
}

Result<void> run(Database& db, const KeysAdd& args) {
  const keys::NewKey key = keys::generate_api_key();
  const std::string id = Uuid::random().to_string();
  // Only the hash and the prefix are stored, so the full key exists nowhere but in the output
  // below. Storing comes first, so a key that could not be saved is not shown.
  TRY(db.insert_api_key(id, args.name, key.hash, key.prefix));
  return ui::print(
      "Generated new API key for '{}':\n\n  {}\n\n"
      "Store this key securely - it cannot be recovered.\nKey ID: {}\n",
      args.name, key.text, short_id(id));
}

Result<void> run(Database& db, const KeysList& /*args*/) {
  const std::vector<ApiKey> all = TRY(db.list_api_keys());
  if (all.empty()) {
    return ui::print(
        "No API keys configured.\nUse 'kinfolio gateway keys add <name>' to create one.\n");
  }
  ui::Page page;
  page.add_trusted(title("API Keys:"));
  for (const ApiKey& key : all) {
    // The short id in the first column is the form that the hints in this program give as the key
    // argument.
    page.add("  {} | {} | {} | last used: {}\n", short_id(key.id), key.key_prefix,
             key.revoked_at ? "REVOKED" : "active",
             key.last_used_at ? utc_date(*key.last_used_at) : "never");
    page.add("    Name: {}\n", key.name);
    if (key.webhook_url) page.add("    Webhook: {}\n", shorten(*key.webhook_url, kListedUrlBytes));
  }
  return ui::print(page);
}

Result<void> run(Database& db, const KeysRevoke& args) {
  // The result is kept instead of using select_key, because a selector that finds no key is
  // answered with a printed message and the command still succeeds. A failure to read the keys is
  // returned all the same.
  const Result<ApiKey> key = find_key_by_prefix(TRY(db.list_api_keys()), args.id);
  if (!key) return ui::print("{}\n", ui::Lines{key.error().message});
  // A key revoked earlier is left as it is, and the store is not asked to revoke it again.
  if (key->revoked_at) return ui::print("Key '{}' is already revoked\n", key->name);
  TRY(db.revoke_api_key(key->id));
  return ui::print("Revoked key {}\n", key_label(*key));
}

// Starts with an empty line to set the list apart from the message that the caller has just
// printed.
Result<void> print_patterns(std::string_view heading, const std::vector<AllowlistEntry>& entries) {
  ui::Page page;
  page.add("\n{} ({} pattern{}):\n", heading, entries.size(), text::plural(entries.size()));
  for (const AllowlistEntry& entry : entries) page.add("  - {}\n", entry.recipient_pattern);
  return ui::print(page);
}

Result<void> allowlist_add(Database& db, const AllowlistSet& args) {
  const ApiKey key = TRY(select_key(db, args.key_id));
  // False means that the pattern was there already. That is reported in other words but is not an
  // error, so repeating the command does no harm.
  if (TRY(db.insert_allowlist_entry(Uuid::random().to_string(), key.id, args.pattern))) {
    TRY(ui::print("Added '{}' to allowlist for {}\n", args.pattern, key_label(key)));
  } else {
    TRY(ui::print("Pattern '{}' already in allowlist for {}\n", args.pattern, key_label(key)));
  }
  // Read back after the insert, so the list shows what is really stored, the new pattern included.
  const std::vector<AllowlistEntry> entries = TRY(db.list_allowlist_entries(key.id));
  if (entries.empty()) return {};
  return print_patterns("Current allowlist", entries);
}

void add_allowlist_hints(ui::Page& page, const ApiKey& key) {
  // The leading blanks indent every line that is built from this text.
  const std::string command = "  kinfolio gateway keys allowlist add " + short_id(key.id);
  page.add("No patterns configured (unrestricted)\n\n");
  page.add("Add patterns with:\n{} <pattern>\n\nExamples:\n", command);
  for (const char* example : {"ann@example.com", "*@example.com", "+15551234567"}) {
    // The quotes keep the user's shell from expanding the * in a pattern such as *@example.com.
    page.add("{} '{}'\n", command, example);
  }
}

Result<void> allowlist_list(Database& db, const AllowlistList& args) {
  const ApiKey key = TRY(select_key(db, args.key_id));
  const std::vector<AllowlistEntry> entries = TRY(db.list_allowlist_entries(key.id));
  ui::Page page;
  page.add("Allowlist for {}\n{}\n", key_label(key), rule(kRuleWidth));
  // No patterns means that the key may write to anyone, so this case explains how to restrict it.
  // The loop below then adds nothing.
  if (entries.empty()) {
    add_allowlist_hints(page, key);
  } else {
    page.add("{} pattern{}:\n", entries.size(), text::plural(entries.size()));
  }
  for (const AllowlistEntry& entry : entries) {
    page.add("  {} (added {})\n", entry.recipient_pattern, utc_date(entry.created_at));
  }
  return ui::print(page);
}

Result<void> allowlist_remove(Database& db, const AllowlistRemove& args) {
  const ApiKey key = TRY(select_key(db, args.key_id));
  if (TRY(db.delete_allowlist_entry(key.id, args.pattern))) {
    TRY(ui::print("Removed '{}' from allowlist for {}\n", args.pattern, key_label(key)));
  } else {
    TRY(ui::print("Pattern '{}' not found in allowlist for {}\n", args.pattern, key_label(key)));
  }
  const std::vector<AllowlistEntry> entries = TRY(db.list_allowlist_entries(key.id));
  // Removing the last pattern does not block the key but lifts its restriction, so the message
  // says so outright.
  if (entries.empty()) return ui::print("\nAllowlist is now empty (key is unrestricted)\n");
  return print_patterns("Remaining allowlist", entries);
}

Result<void> run(Database& db, const KeysAllowlist& args) {
  if (const auto* set = std::get_if<AllowlistSet>(&args.command)) return allowlist_add(db, *set);
  if (const auto* list = std::get_if<AllowlistList>(&args.command)) {
    return allowlist_list(db, *list);
  }
  // The last alternative is taken for granted. Another one added to the variant must be handled
  // above, or std::get throws here.
  return allowlist_remove(db, std::get<AllowlistRemove>(args.command));
}

Result<void> show_webhook(const ApiKey& key) {
  const std::string command = "kinfolio gateway keys webhook " + short_id(key.id);
  ui::Page page;
  page.add("Webhook for {}\n{}\n", key_label(key), rule(kRuleWidth));
  if (key.webhook_url) {
    page.add("URL: {}\n\n", *key.webhook_url);
    // Both lines reuse the one argument through {0}.
    page.add("To change: {0} <new-url>\nTo remove: {0} --remove\n", command);
  } else {
    page.add("No webhook configured\n\nSet with: {} <url>\n\n", command);
    page.add("Example:\n  {} 'https://agent.example.com/webhook'\n", command);
  }
  return ui::print(page);
}

// The options are tried in order: --remove wins even if a URL is given, neither of them shows the
// current setting, and a URL alone is checked and stored.
Result<void> run(Database& db, const KeysWebhook& args) {
  const ApiKey key = TRY(select_key(db, args.key_id));
  if (args.remove) {
    // An absent value clears the stored address.
    TRY(db.set_api_key_webhook(key.id, std::nullopt));
    return ui::print("Removed webhook URL for {}\n", key_label(key));
  }
  if (!args.url) return show_webhook(key);

  // Checked before it is stored, so a refused URL leaves the previous webhook in place.
  TRY(webhook::validate_url(*args.url));
  TRY(db.set_api_key_webhook(key.id, args.url));
  return ui::print(
      "Set webhook URL for {}:\n  {}\n\n"
      "Webhook will receive POST requests when messages are:\n"
      "  - sent (after human approval and successful delivery)\n"
      "  - denied (after human rejection)\n"
      "  - failed (after delivery error)\n",
      key_label(key), *args.url);
}

}  // namespace

Result<void> run_keys(Database& db, const KeysCommands& command) {
  // Every command type in the variant needs a run() overload above, or this does not compile.
  return std::visit([&](const auto& args) { return run(db, args); }, command);
}

}  // namespace kinfolio::cli::gateway
